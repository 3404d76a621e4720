#include "core/updates/qt_http_client.h"

#include "core/errors/orvanta_error.h"
#include "core/updates/update_checker.h"
#include "support/await_task.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta;
using namespace std::chrono_literals;
using orvanta::testing::awaitTask;

namespace {

// A tiny HTTP server on 127.0.0.1: each request gets the reply the test scripts (or none).
class LocalHttpServer {
public:
    using Responder = std::function<QByteArray(const QByteArray& request)>;  // empty: stay silent

    explicit LocalHttpServer(Responder responder) : responder_(std::move(responder)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    if (!request_.contains("\r\n\r\n")) return;
                    ++requests;
                    const QByteArray reply = responder_(request_);
                    request_.clear();
                    if (reply.isEmpty()) return;
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const QString& path = QStringLiteral("/latest.json")) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    int requests = 0;

private:
    QTcpServer server_;
    Responder responder_;
    QByteArray request_;
};

QByteArray reply(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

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
    EXPECT_EQ(request.transferTimeout(), 10000);
    EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
              int(QNetworkRequest::NoLessSafeRedirectPolicy));
}

TEST(QtHttpClient, ReturnsTheBodyOfA2xxReplyAndNamesEveryFailure) {
    const QByteArray manifest =
        R"({"version":"2.0.0","release_notes":"n","platforms":{"windows":{"download_url":"https://x.invalid/o"}}})";
    LocalHttpServer ok([&](const QByteArray&) { return reply(200, manifest); });
    QtHttpClient client;
    EXPECT_EQ(awaitTask(client.get(ok.url())), manifest);

    // The whole road: checker over the real client.
    UpdateChecker checker(client, "1.2.3", ok.url());
    const auto info = awaitTask(checker.checkForUpdate());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->version, "2.0.0");

    LocalHttpServer missing([](const QByteArray&) { return reply(404, "gone"); });
    EXPECT_EQ(errorOf(client, missing.url()), "HTTP 404");
    LocalHttpServer failing([](const QByteArray&) { return reply(500, "oops"); });
    EXPECT_EQ(errorOf(client, failing.url()), "HTTP 500");

    LocalHttpServer huge([](const QByteArray&) { return reply(200, QByteArray(2 * 1024 * 1024, 'x')); });
    EXPECT_EQ(errorOf(client, huge.url()), "Reply is larger than 1 MiB.");

    LocalHttpServer* loopPtr = nullptr;
    LocalHttpServer loop([&](const QByteArray&) {
        return reply(302, {}, "Location: " + loopPtr->url("/again").toEncoded() + "\r\n");
    });
    loopPtr = &loop;
    EXPECT_NE(errorOf(client, loop.url()), "<no error>");
    EXPECT_GT(loop.requests, 1);
}

TEST(QtHttpClient, RefusedAndSilentServersFailWithinTheTimeOut) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    QtHttpClient client(300ms);
    EXPECT_NE(errorOf(client, QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(closedPort))), "<no error>");

    LocalHttpServer silent([](const QByteArray&) { return QByteArray(); });
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(errorOf(client, silent.url()), "<no error>");
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_EQ(silent.requests, 1);
}
