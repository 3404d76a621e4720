#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>

namespace orvanta::testing {

// A tiny HTTP server on 127.0.0.1: each request gets the reply the test scripts (or none). While
// held, requests wait until release(). Nothing in the tests talks to another address.
class LocalHttpServer {
public:
    using Responder = std::function<QByteArray(const QByteArray& request)>;  // empty reply: stay silent

    explicit LocalHttpServer(Responder responder);

    QUrl url(const QString& path = QStringLiteral("/latest.json")) const;
    void setResponder(Responder responder) { responder_ = std::move(responder); }
    void hold(bool held) { held_ = held; }
    // Answers every waiting request.
    void release();

    int requests = 0;

private:
    void answer(QTcpSocket* socket, const QByteArray& request);

    QTcpServer server_;
    Responder responder_;
    bool held_ = false;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> waiting_;
};

// A whole HTTP/1.1 reply that closes the connection.
QByteArray httpReply(int status, const QByteArray& body, const QByteArray& extraHeaders = {});

// An address on 127.0.0.1 where nothing listens (connections are refused).
QUrl refusedUrl();

}  // namespace orvanta::testing
