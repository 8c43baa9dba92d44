#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace chess::platform {

class MainThreadQueue;

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // What the answer may hold once decoded; a compressed answer can inflate far beyond its
    // size on the wire, so a larger one ends the transfer as a failure.
    size_t maxBodyBytes = 8 * 1024 * 1024;
};

// success: the transfer finished with a status below 300. Otherwise error names the transport
// failure or the status ("HTTP 404"); status is 0 when no answer came.
struct HttpResponse {
    bool success = false;
    long status = 0;
    std::string error;
    std::string body;
};

// HTTP GET on worker threads (libcurl, TLS verification on). Redirects are followed only to the
// same scheme, host and port, so the request's headers (which may carry a secret) never reach
// another server; a request whose address or headers hold a line break is refused unsent.
// Every request has an owner, as timed routines do: its completion runs on the main thread
// (posted to the main-thread queue) unless the owner was stopped before, which also cancels the
// transfer. Destruction cancels the transfers still running and waits.
class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(const void* owner, HttpRequest request,
             std::function<void(const HttpResponse&)> onDone);
    // On the main thread: the owner's transfers are cancelled and none of their completions runs
    // from now on, not even one already posted. An owner that goes away calls this first.
    void StopAll(const void* owner);
    size_t Running();
    // The transfer itself, on the calling thread; cancel (when given) aborts it.
    static HttpResponse GetNow(const HttpRequest& request,
                               const std::atomic<bool>* cancel = nullptr);

private:
    // Shared by the record, its worker and its posted completion.
    struct TransferState {
        std::atomic<bool> cancel{false};
        std::atomic<bool> finished{false};  // the worker is through
        std::atomic<bool> settled{false};   // the completion ran, was dropped or never posted
    };
    // Kept until settled, so that stopping its owner still reaches a posted completion.
    struct Transfer {
        const void* owner = nullptr;
        std::thread thread;
        std::shared_ptr<TransferState> state = std::make_shared<TransferState>();
    };
    void Reap();

    MainThreadQueue& queue_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace chess::platform
