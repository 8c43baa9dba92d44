/* The five C entry points of the android-ai engine library. Texts are zero-terminated and only
   borrowed for the duration of the call. Output lines reach the registered callback, one line
   per call without line break, on one of the engine's own threads. */
#ifndef ANDROID_AI_H
#define ANDROID_AI_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ANDROID_AI_BUILD)
#define ANDROID_AI_API __attribute__((visibility("default")))
#else
#define ANDROID_AI_API
#endif

typedef void (*HostOutFunc)(const char* text);

/* Registers the output callback (may be called again to replace it, or with NULL). */
ANDROID_AI_API void tl_setHostOutFuncPtr(HostOutFunc callback);
/* Starts the engine thread; a second call while running does nothing. */
ANDROID_AI_API void tl_init(void);
/* Queues one UCI command line; ignored before tl_init and after "quit". */
ANDROID_AI_API void tl_cmd(const char* command);
/* Sends the text straight back through the callback, from the engine thread. */
ANDROID_AI_API void tl_echo(const char* text);
/* Stops any search, ends the engine thread and frees the engine; tl_init may start it again. */
ANDROID_AI_API void tl_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
