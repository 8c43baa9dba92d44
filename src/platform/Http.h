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
};

// success: the transfer finished with a status below 400. Otherwise error names the transport
// failure or the status ("HTTP 404"); status is 0 when no answer came.
struct HttpResponse {
    bool success = false;
    long status = 0;
    std::string error;
    std::string body;
};

// HTTP GET on worker threads (libcurl, TLS verification on). The completion runs on the main
// thread, posted to its queue. Destruction cancels the transfers still running and waits.
class HttpClient {
public:
    explicit HttpClient(MainThreadQueue& queue);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Get(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
    size_t Running();
    // The transfer itself, on the calling thread; cancel (when given) aborts it.
    static HttpResponse GetNow(const HttpRequest& request,
                               const std::atomic<bool>* cancel = nullptr);

private:
    struct Transfer {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    void Reap();

    MainThreadQueue& queue_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Transfer>> transfers_;
    std::atomic<bool> cancel_{false};
};

}  // namespace chess::platform
