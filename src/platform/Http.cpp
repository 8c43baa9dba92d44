#include "platform/Http.h"

#include <curl/curl.h>

#include "platform/MainThreadQueue.h"

namespace chess::platform {
namespace {

void GlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

int Progress(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(flag);
    return cancel != nullptr && cancel->load(std::memory_order_acquire) ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient(MainThreadQueue& queue) : queue_(queue) { GlobalInit(); }

HttpClient::~HttpClient() {
    std::lock_guard lock(mutex_);
    for (auto& transfer : transfers_)
        transfer->state->cancel.store(true, std::memory_order_release);
    for (auto& transfer : transfers_) {
        if (transfer->thread.joinable()) transfer->thread.join();
    }
}

HttpResponse HttpClient::GetNow(const HttpRequest& request, const std::atomic<bool>* cancel) {
    GlobalInit();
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
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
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
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    if (cancelled) code = CURLE_ABORTED_BY_CALLBACK;
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        if (code == CURLE_ABORTED_BY_CALLBACK) response.error = "cancelled";
        response.success = false;
    } else if (response.status >= 400) {
        response.error = "HTTP " + std::to_string(response.status);
        response.success = false;
    } else {
        response.success = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

void HttpClient::Get(const void* owner, HttpRequest request,
                     std::function<void(const HttpResponse&)> onDone) {
    Reap();
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = owner;
    std::shared_ptr<TransferState> state = transfer->state;
    Transfer* raw = transfer.get();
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
                    state->settled.store(true, std::memory_order_release);
                });
            } else {
                state->settled.store(true, std::memory_order_release);
            }
            state->finished.store(true, std::memory_order_release);
        });
}

void HttpClient::StopAll(const void* owner) {
    std::lock_guard lock(mutex_);
    for (auto& transfer : transfers_) {
        if (transfer->owner == owner)
            transfer->state->cancel.store(true, std::memory_order_release);
    }
}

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
        if (state.finished.load(std::memory_order_acquire) &&
            state.settled.load(std::memory_order_acquire)) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace chess::platform
