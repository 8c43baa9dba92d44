// HTTP GET against a local server on 127.0.0.1 with an ephemeral port.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"
#include "platform/MainThreadQueue.h"

namespace chess::platform::testing {
namespace {

// A gzip stream of the text, as a server sends a compressed answer.
std::string Gzip(const std::string& text) {
    // Zeroing the struct also leaves its allocator fields null, which tells zlib to use its
    // default allocator.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own,
    // to match the Content-Encoding that the /gzip route announces.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound needs the initialised stream. It gives an upper limit for the compressed size,
    // so the single deflate call with Z_FINISH has room to end with Z_STREAM_END, and the string
    // is cut to total_out afterwards.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Serves on 127.0.0.1 at an ephemeral port until destroyed.
struct LocalServer {
    LocalServer() = default;
    // Separate from construction so that a test can register its handlers before the listening
    // thread starts, and because ASSERT_GT returns from its function, which a constructor does not
    // allow. Binding comes first, so the port is known before the thread runs.
    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, so the join can finish. The join must come before the
    // members go, because the thread uses the server and destroying a joinable std::thread ends
    // the program. The thread is not joinable when Start was not called or failed to bind.
    ~LocalServer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

// Each test gets its own server on a background thread, while the test's own thread plays the main
// thread: completions run there, when the test runs queue_.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers 403 unless both headers arrive with exactly these values, and echoes the count,
        // so a success proves that the headers and the query string got through.
        server_.Get("/puzzles", [](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value("x-rapidapi-key") != "secret-token" ||
                request.get_header_value("x-rapidapi-host") != "puzzles.example") {
                response.status = 403;
                return;
            }
            response.set_content(
                "{\"puzzles\":[],\"count\":\"" + request.get_param_value("count") + "\"}",
                "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        // Takes at least 150 × 10 ms = 1.5 s unless the fixture is stopping. The time limits in
        // the tests lie below that, so they can tell a cancelled transfer from one that was waited
        // for.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 150 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.set_content("late", "text/plain");
        });
        server_.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            // Every 1000th byte carries a letter that depends on its position: 'a' at 0, 'b' at
            // 1000, and 'a' again at 26000. A shifted body would therefore not match.
            std::string body(6 * 1024 * 1024, 'x');
            for (size_t i = 0; i < body.size(); i += 1000)
                body[i] = static_cast<char>('a' + (i / 1000) % 26);
            response.set_content(body, "application/octet-stream");
        });
        // The size in the query is the decoded length; a run of one character compresses to a tiny
        // fraction of it.
        server_.Get("/gzip", [](const httplib::Request& request, httplib::Response& response) {
            const size_t size = std::stoul(request.get_param_value("size"));
            response.set_header("Content-Encoding", "gzip");
            response.set_content(Gzip(std::string(size, '{')), "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("to"));
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Set before stop() so that a /slow handler still running leaves its loop within about one
        // 10 ms step; otherwise the join would wait for its full 1.5 s.
        stopping_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Sends through the client and runs the main-thread queue until the answer is handled.
    HttpResponse Fetch(HttpRequest request) {
        HttpClient client(queue_);
        std::optional<HttpResponse> result;
        std::thread::id handledOn;
        // The callback is expected to run inside RunPending below, on this thread, so result and
        // handledOn are plain locals without a lock.
        client.Get(this, std::move(request), [&](const HttpResponse& response) {
            result = response;
            handledOn = std::this_thread::get_id();
        });
        // The deadline turns a lost completion into a failed test instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            queue_.RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(result.has_value()) << "no completion";
        EXPECT_EQ(handledOn, std::this_thread::get_id())
            << "completion must run on the main thread";
        // Without a completion the caller gets a default response, so its checks can still run.
        // The failure is already recorded above, twice: a default thread id equals no running
        // thread.
        return result.value_or(HttpResponse{});
    }

    httplib::Server server_;
    // Atomic because the test thread sets it while a server thread reads it in the /slow handler.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    int port_ = 0;
    // Lives in the fixture, so it outlasts the clients that the test bodies and Fetch create on
    // it.
    MainThreadQueue queue_;
};

TEST_F(HttpTest, SuccessCarriesStatusBodyAndSendsTheHeaders) {
    const HttpResponse response =
        Fetch({Url("/puzzles?count=500"),
               {{"x-rapidapi-host", "puzzles.example"}, {"x-rapidapi-key", "secret-token"}}});
    EXPECT_TRUE(response.success) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{\"puzzles\":[],\"count\":\"500\"}");
    EXPECT_EQ(response.error, "");

    // The same request without the key shows that the route really checks the headers. An HTTP
    // refusal is a failure that still carries its status.
    const HttpResponse refused =
        Fetch({Url("/puzzles?count=500"), {{"x-rapidapi-host", "puzzles.example"}}});
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.status, 403);
}

TEST_F(HttpTest, ErrorStatusIsAFailureWithItsBody) {
    const HttpResponse response = Fetch({Url("/missing"), {}});
    EXPECT_FALSE(response.success);
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.error, "HTTP 404");
    EXPECT_EQ(response.body, "not here");
}

TEST_F(HttpTest, RefusedConnectionReportsATransportError) {
    // A port that was free a moment ago: bound, read back and closed, so nothing listens there.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which makes bind choose a free one; getsockname then reads the choice back
    // in network byte order, hence the ntohs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    close(probe);
    const HttpResponse response =
        Fetch({"http://127.0.0.1:" + std::to_string(port) + "/puzzles", {}, 2000, 2000});
    EXPECT_FALSE(response.success);
    // Status 0 means that no HTTP answer came at all, unlike the 403 and 404 failures, where a
    // server did answer.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpTest, TotalTimeOutEndsASlowAnswer) {
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = Fetch({Url("/slow"), {}, 1000, 300});
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(response.success);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
    // The handler needs at least 1.5 s, so coming back in under 1.4 s shows that the client gave
    // up by itself.
    EXPECT_LT(spent, std::chrono::milliseconds(1400));
}

TEST_F(HttpTest, LargeBodyArrivesWhole) {
    const HttpResponse response = Fetch({Url("/large"), {}});
    // These two are ASSERTs because the checks below index into the body, which a short or empty
    // one would not allow.
    ASSERT_TRUE(response.success) << response.error;
    ASSERT_EQ(response.body.size(), 6u * 1024 * 1024);
    EXPECT_EQ(response.body[0], 'a');
    EXPECT_EQ(response.body[27000], 'b');  // block 27 of 1000 bytes: 27 % 26 = 1
    EXPECT_EQ(response.body[1], 'x');
}

TEST_F(HttpTest, DestroyingTheClientCancelsRunningTransfersWithoutCallingBack) {
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        HttpClient client(queue_);
        client.Get(this, {Url("/slow"), {}}, [&](const HttpResponse&) { called = true; });
        // Gives the transfer time to start, so that the client is destroyed in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(client.Running(), 1u);
    }
    // Below the 1.5 s of the handler: the destructor must abort the transfer, not wait for it to
    // finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // Runs whatever the destroyed client may have left in the queue, so a late completion would
    // show here.
    queue_.RunPending();
    EXPECT_FALSE(called);
}

// A screen that asked and went away: its answer never arrives, whether the transfer was still
// running or its completion was already waiting for the next frame; other owners get theirs.
TEST_F(HttpTest, StoppingAnOwnerCancelsItsTransfersAndDropsTheirCompletions) {
    HttpClient client(queue_);
    // Only the addresses of these two ints matter, as the identities of two owners.
    int screen = 0;
    int other = 0;
    std::vector<std::string> delivered;
    auto record = [&](const char* who) {
        return [&delivered, who](const HttpResponse& r) { delivered.push_back(who + r.body); };
    };
    const auto start = std::chrono::steady_clock::now();
    client.Get(&screen, {Url("/slow"), {}}, record("slow:"));
    client.Get(&screen, {Url("/missing"), {}}, record("missing:"));
    client.Get(&other, {Url("/missing"), {}}, record("other:"));
    // Both short answers are in: their completions wait in the queue.
    while (client.Running() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Meets both states at once: the slow transfer is cancelled while it runs, and the waiting
    // completion of "missing:" is dropped.
    client.StopAll(&screen);
    while (client.Running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000))
        << "the slow transfer was not cancelled";
    // The queue runs here for the first time in this test, so nothing could be delivered before
    // the stop.
    queue_.RunPending();
    EXPECT_EQ(delivered, std::vector<std::string>{"other:not here"});

    // The owner may ask again after stopping.
    client.Get(&screen, {Url("/missing"), {}}, record("again:"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (delivered.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        queue_.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(delivered, (std::vector<std::string>{"other:not here", "again:not here"}));
}

// What an answer holds is counted after decoding: a small compressed answer that inflates past
// the cap is a failed download, not an allocation of its inflated size.
TEST_F(HttpTest, AnswerLargerThanTheCapAfterDecodingIsAFailure) {
    // A control without a lowered cap: it shows that gzip is decoded for the caller, so the
    // failures below come from the cap.
    const HttpResponse small = Fetch({Url("/gzip?size=100000"), {}});
    ASSERT_TRUE(small.success) << small.error;
    EXPECT_EQ(small.body, std::string(100000, '{'));

    struct Case {
        const char* name;
        std::string path;
        size_t cap;
    };
    // Deflate shrinks by at most about 1032 to 1, which 64 MB of one character comes close to:
    // roughly 65 KB on the wire. That is far below the 8 MB cap, so only counting decoded bytes
    // can catch it. The second case needs no decoding to exceed its cap.
    const Case cases[] = {
        {"compressed, 64 MB inflated", "/gzip?size=" + std::to_string(64 << 20), 8 << 20},
        {"plain 6 MB over a 1 MB cap", "/large", 1 << 20},
    };
    for (const Case& c : cases) {
        HttpRequest request{Url(c.path), {}};
        request.maxBodyBytes = c.cap;
        const HttpResponse response = Fetch(request);
        EXPECT_FALSE(response.success) << c.name;
        // The status line had arrived before the body grew too large, so 200 stays although the
        // download failed, and the part already received is not handed over.
        EXPECT_EQ(response.status, 200) << c.name;
        EXPECT_NE(response.error.find("larger than"), std::string::npos)
            << c.name << ": " << response.error;
        EXPECT_TRUE(response.body.empty()) << c.name;
    }
}

// The key header must never reach a server other than the one asked; a redirect on the same
// server is followed with the headers.
TEST_F(HttpTest, RedirectsAreFollowedOnlyOnTheSameServer) {
    LocalServer other;
    std::atomic<int> reached{0};
    std::string keySeen;
    // The pattern is a regular expression that matches any path, so no request to this server goes
    // uncounted.
    other.server.Get("/.*", [&](const httplib::Request& request, httplib::Response& response) {
        keySeen = request.get_header_value("x-rapidapi-key");
        ++reached;
        response.set_content("{}", "application/json");
    });
    other.Start();
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"x-rapidapi-host", "puzzles.example"}, {"x-rapidapi-key", "secret-token"}};

    // The escapes %3F and %3D keep the inner ? and = inside the "to" value, which the handler
    // reads as /puzzles?count=7. Since /puzzles refuses requests without the headers, success
    // proves that they were sent again after the redirect.
    const HttpResponse same = Fetch({Url("/redirect?to=/puzzles%3Fcount%3D7"), headers});
    EXPECT_TRUE(same.success) << same.error;
    EXPECT_EQ(same.body, "{\"puzzles\":[],\"count\":\"7\"}");

    // The last target is the fixture's own server under another name. It would be reached if
    // followed, so refusing it shows that host names are compared as written, not by the address
    // they lead to.
    const std::string elsewhere[] = {
        "http://127.0.0.1:" + std::to_string(other.port) + "/catch",  // another port
        "http://localhost:" + std::to_string(other.port) + "/catch",  // another host name
        "http://localhost:" + std::to_string(port_) + "/puzzles",     // same port, other name
    };
    for (const std::string& target : elsewhere) {
        const HttpResponse response = Fetch({Url("/redirect?to=" + target), headers});
        EXPECT_FALSE(response.success) << target;
        // The caller gets the redirect's own status, which shows that the target was not fetched.
        EXPECT_EQ(response.status, 302) << target;
        EXPECT_NE(response.error.find("another host"), std::string::npos) << response.error;
    }
    EXPECT_EQ(reached, 0) << "key seen there: " << keySeen;
}

TEST_F(HttpTest, LineBreakInTheAddressOrAHeaderRefusesTheRequestUnsent) {
    std::atomic<int> reached{0};
    // Runs ahead of the routing for each request and returns Unhandled, so it counts arrivals
    // without changing the answers.
    server_.set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
        ++reached;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The break sits in a header value, at the very end of a value as a lone \n, in a header name,
    // and in the address. Sent as written, such a break would end the line and start a header of
    // its own.
    const HttpRequest cases[] = {
        {Url("/puzzles"), {{"x-rapidapi-key", "secret\r\nx-injected: 1"}}},
        {Url("/puzzles"), {{"x-rapidapi-host", "puzzles.example\n"}}},
        {Url("/puzzles"), {{"x-injected\r\nx-rapidapi-key", "secret-token"}}},
        {Url("/puzzles\r\nx-injected: 1"), {}},
    };
    for (const HttpRequest& request : cases) {
        const HttpResponse response = Fetch(request);
        EXPECT_FALSE(response.success);
        EXPECT_EQ(response.status, 0);
        EXPECT_NE(response.error.find("line break"), std::string::npos) << response.error;
    }
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(Fetch({Url("/missing"), {}}).status == 404);  // the server was listening
    // The valid request is counted, so the 0 above means that nothing arrived and not that the
    // counter was idle.
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace chess::platform::testing
