/*
 * Fetches addresses with libcurl, either blocking in GetNow or on a thread per request through
 * Get. GetNow refuses malformed input and follows redirects itself, calling GetOnce for each hop.
 * Get's worker posts the answer to the main-thread queue, where the callback runs unless the
 * transfer was cancelled in the meantime. Worker, posted job and client share a small state
 * object: cancel asks for a stop, finished says the worker is done, and settled says the callback
 * has run or will not run. Reap needs the last two before it drops a transfer.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace chess::platform {
namespace {

// The initialiser of a local static runs once, even when several threads arrive together, so
// libcurl's global setup is not repeated.
void GlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Five followed redirects mean at most six requests for one call.
constexpr int MAX_REDIRECTS = 5;

struct BodySink {
    std::string* text = nullptr;
    size_t limit = 0;
    bool overflow = false;
};

// Called by libcurl for each piece of the body. A piece that would pass the limit is refused
// whole: with a limit of 100 and 80 bytes held, 20 more are taken but 21 end the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<BodySink*>(target);
    const size_t length = size * count;
    // Taking the smaller value first keeps the unsigned subtraction from wrapping below zero.
    if (length > sink->limit - std::min(sink->limit, sink->text->size())) {
        sink->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    sink->text->append(data, length);
    return length;
}

// A nonzero result makes libcurl abort the transfer. Without a flag the request cannot be
// cancelled.
int Progress(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(flag);
    return cancel != nullptr && cancel->load(std::memory_order_acquire) ? 1 : 0;
}

bool HasLineBreak(std::string_view text) {
    // The explicit length 3 brings the zero byte into the search. It matters because the text is
    // later passed on as a C string, which would end there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Scheme, host and port, as the server is reached; empty when the address does not parse.
std::string Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = std::string(scheme) + "://" + host + ":" + port;
            std::transform(origin.begin(), origin.end(), origin.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        // Parts that were not reached are still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

// One request to one address, no redirect followed; redirectTo is where a 3xx answer points.
HttpResponse GetOnce(const std::string& url, const HttpRequest& request,
                     const std::atomic<bool>* cancel, std::string* redirectTo) {
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start a transfer";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // The body is written straight into the response, so bytes received before a failure can
    // remain there.
    BodySink sink{&response.body, request.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // GetNow decides about each redirect, so libcurl must not follow any by itself.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The server's certificate must be valid, and by the next option it must also name the host,
    // or the transfer fails.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    // The multi interface with a short poll, so a cancel is seen within 50 ms even while the
    // transfer waits for a slow server.
    CURLcode code = CURLE_OK;
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, curl);
    int running = 1;
    bool cancelled = false;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (running == 0) break;
        if (cancel != nullptr && cancel->load(std::memory_order_acquire)) {
            cancelled = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    int left = 0;
    // The result has to be read before the handle is removed, since removal discards its messages.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    // Leaving the loop early yields no result message, so the code is set to the one an abort
    // through Progress gives.
    if (cancelled) code = CURLE_ABORTED_BY_CALLBACK;
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    // The status stays 0 when no answer arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        // These later texts replace libcurl's own, which would speak of a callback or a write
        // error.
        if (code == CURLE_ABORTED_BY_CALLBACK) response.error = "cancelled";
        if (sink.overflow) {
            const size_t cap = request.maxBodyBytes;
            // Whole megabytes are shown from 1048576 bytes up: a cap of 5242880 reads "5 MB", a
            // cap of 1000 reads "1000 bytes".
            response.error = "the answer is larger than " + (cap >= (1u << 20)
                                                                 ? std::to_string(cap >> 20) + " MB"
                                                                 : std::to_string(cap) + " bytes");
            response.body.clear();
            response.body.shrink_to_fit();
        }
    } else if (response.status >= 300) {
        response.error = "HTTP " + std::to_string(response.status);
        char* location = nullptr;
        if (response.status < 400 &&
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
            location != nullptr) {
            *redirectTo = location;
        }
    } else {
        response.success = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

HttpClient::HttpClient(MainThreadQueue& queue) : queue_(queue) { GlobalInit(); }

// All transfers are told to stop before the first join, so they wind down together and not one
// after another. Workers use the queue until they are joined, so the queue must outlive the
// client. Jobs still in the queue hold the state themselves and skip their callback.
HttpClient::~HttpClient() {
    std::lock_guard lock(mutex_);
    for (auto& transfer : transfers_)
        transfer->state->cancel.store(true, std::memory_order_release);
    for (auto& transfer : transfers_) {
        if (transfer->thread.joinable()) transfer->thread.join();
    }
}

// Blocks until there is an answer, an error or a cancel. The time limits in the request apply to
// each hop, so a chain of redirects can take several times as long.
HttpResponse HttpClient::GetNow(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResponse response;
    // A line break would end the header early and start one the caller never wrote.
    bool unsafe = HasLineBreak(request.url);
    for (const auto& [name, value] : request.headers)
        unsafe = unsafe || HasLineBreak(name) || HasLineBreak(value);
    if (unsafe) {
        response.error = "request refused: its address or a header holds a line break";
        Log("HTTP " + response.error);
        return response;
    }
    const std::string origin = Origin(request.url);
    std::string url = request.url;
    for (int redirects = 0;; ++redirects) {
        std::string redirectTo;
        response = GetOnce(url, request, cancel, &redirectTo);
        if (redirectTo.empty()) return response;
        // Each hop sends the same headers, so they must not reach another origin. The comparison
        // is with the first address, and a change of scheme or port counts as well. An address
        // that does not parse matches nothing.
        if (origin.empty() || Origin(redirectTo) != origin) {
            response.error = "HTTP " + std::to_string(response.status) +
                             ": redirect to another host not followed";
            Log(response.error + " (" + Origin(redirectTo) + ")");
            return response;
        }
        if (redirects == MAX_REDIRECTS) {
            response.error = "HTTP " + std::to_string(response.status) + ": too many redirects";
            return response;
        }
        url = std::move(redirectTo);
    }
}

void HttpClient::Get(const void* owner, HttpRequest request,
                     std::function<void(const HttpResponse&)> onDone) {
    // Reap locks the mutex itself, so it has to run before the lock is taken below.
    Reap();
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = owner;
    std::shared_ptr<TransferState> state = transfer->state;
    // The transfer is held by pointer, so raw stays valid when its owner moves into the list.
    Transfer* raw = transfer.get();
    // Held until the thread is stored, so StopAll and the destructor cannot meet a half-made
    // entry.
    std::lock_guard lock(mutex_);
    transfers_.push_back(std::move(transfer));
    raw->thread = std::thread(
        [this, state, request = std::move(request), onDone = std::move(onDone)]() mutable {
            HttpResponse response = GetNow(request, &state->cancel);
            if (!state->cancel.load(std::memory_order_acquire) && onDone) {
                // Checked again where it runs: the owner may stop between this post and the next
                // frame, both on the main thread.
                queue_.Post([state, onDone = std::move(onDone), response = std::move(response)] {
                    if (!state->cancel.load(std::memory_order_acquire)) onDone(response);
                    // Set after the callback, so the transfer stays in the list, where StopAll can
                    // reach it, while its answer waits in the queue.
                    state->settled.store(true, std::memory_order_release);
                });
            } else {
                state->settled.store(true, std::memory_order_release);
            }
            // The worker's last step, so a join after seeing this flag is short.
            state->finished.store(true, std::memory_order_release);
        });
}

// Only sets the flags and does not wait. Called on the main thread, it also holds back answers
// already posted, because the posted job checks the flag first.
void HttpClient::StopAll(const void* owner) {
    std::lock_guard lock(mutex_);
    for (auto& transfer : transfers_) {
        if (transfer->owner == owner)
            transfer->state->cancel.store(true, std::memory_order_release);
    }
}

// Counts workers still at work; a transfer whose answer is waiting in the queue is no longer
// included.
size_t HttpClient::Running() {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (auto& transfer : transfers_)
        count += transfer->state->finished.load(std::memory_order_acquire) ? 0 : 1;
    return count;
}

void HttpClient::Reap() {
    std::lock_guard lock(mutex_);
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        const TransferState& state = *(*it)->state;
        // Dropping a transfer that is finished but not settled would put its waiting callback out
        // of StopAll's reach.
        if (state.finished.load(std::memory_order_acquire) &&
            state.settled.load(std::memory_order_acquire)) {
            // A std::thread must be joined before it is destroyed, or the program terminates.
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace chess::platform
