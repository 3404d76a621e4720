/*
 * Tests QtHttpClient against LocalHttpServer instances that script raw replies: the request
 * settings, the body of a 2xx reply, and the NetworkError text for error statuses, oversized
 * bodies, redirect loops, refused connections and servers that never answer. One case runs
 * UpdateChecker over the real client end to end.
 */
#include "core/updates/qt_http_client.h"

#include "core/errors/orvanta_error.h"
#include "core/updates/update_checker.h"
#include "support/await_task.h"
#include "support/local_http_server.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace std::chrono_literals;
using orvanta::testing::awaitTask;
using orvanta::testing::LocalHttpServer;
using orvanta::testing::refusedUrl;
using orvanta::testing::httpReply;

namespace {

// Runs one GET to completion and returns the NetworkError text, or a marker when the request
// succeeds; other exception types pass through to the test.
QString errorOf(QtHttpClient& client, const QUrl& url) {
    try {
        awaitTask(client.get(url));
    } catch (const NetworkError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

TEST(QtHttpClient, RequestsCarryTheTimeOutAndRefuseDowngradingRedirects) {
    QtHttpClient client;
    const auto request = client.requestFor(QUrl("https://example.invalid/latest.json"));
    // The default transfer timeout is 10 s, and the redirect policy refuses a redirect from HTTPS
    // to HTTP.
    EXPECT_EQ(request.transferTimeout(), 10000);
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::NoLessSafeRedirectPolicy));
}

TEST(QtHttpClient, ReturnsTheBodyOfA2xxReplyAndNamesEveryFailure) {
    const QByteArray manifest =
        R"({"version":"2.0.0","release_notes":"n","platforms":{"windows":{"download_url":"https://x.invalid/o"}}})";
    LocalHttpServer ok([&](const QByteArray&) { return httpReply(200, manifest); });
    QtHttpClient client;
    EXPECT_EQ(awaitTask(client.get(ok.url())), manifest);

    // The whole road: checker over the real client.
    UpdateChecker checker(client, "1.2.3", ok.url());
    const auto info = awaitTask(checker.checkForUpdate());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->version, "2.0.0");

    LocalHttpServer missing([](const QByteArray&) { return httpReply(404, "gone"); });
    EXPECT_EQ(errorOf(client, missing.url()), "HTTP 404");
    LocalHttpServer failing([](const QByteArray&) { return httpReply(500, "oops"); });
    EXPECT_EQ(errorOf(client, failing.url()), "HTTP 500");

    LocalHttpServer huge([](const QByteArray&) { return httpReply(200, QByteArray(2 * 1024 * 1024, 'x')); });
    // A 2 MiB body exceeds the 1 MiB cap, so even a 200 reply fails.
    EXPECT_EQ(errorOf(client, huge.url()), "Reply is larger than 1 MiB.");

    // The handler needs the server's own URL, which exists only after construction, so it reads it
    // through a pointer set afterwards; each reply redirects to /again on the same server, an
    // endless chain.
    LocalHttpServer* loopPtr = nullptr;
    LocalHttpServer loop([&](const QByteArray&) {
        return httpReply(302, {}, "Location: " + loopPtr->url("/again").toEncoded() + "\r\n");
    });
    loopPtr = &loop;
    EXPECT_NE(errorOf(client, loop.url()), "<no error>");
    // More than one request shows the redirects were followed before the client gave up.
    EXPECT_GT(loop.requests, 1);
}

TEST(QtHttpClient, RefusedAndSilentServersFailWithinTheTimeOut) {
    // A 300 ms timeout keeps the test short; a refused port must fail as well.
    QtHttpClient client(300ms);
    EXPECT_NE(errorOf(client, refusedUrl()), "<no error>");

    LocalHttpServer silent([](const QByteArray&) { return QByteArray(); });
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(errorOf(client, silent.url()), "<no error>");
    // Failing no sooner than 250 ms shows the timeout, not a closed connection, ended the silent
    // request; a single request shows it was not retried.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(silent.requests, 1);
}
