/*
 * Serves scripted HTTP replies on a random loopback port. The constructor listens and buffers each
 * connection's bytes until a blank line ends the headers. It then answers at once through the
 * responder, or, while held, parks the socket and the request until release(). Each reply is
 * followed by closing the connection, and requests counts every complete header block.
 */
#include "support/local_http_server.h"

#include <memory>

namespace orvanta::testing {

LocalHttpServer::LocalHttpServer(Responder responder) : responder_(std::move(responder)) {
    server_.listen(QHostAddress::LocalHost, 0);
    // Loops because one newConnection signal can stand for several queued connections.
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (auto* socket = server_.nextPendingConnection()) {
            // Shared so the readyRead lambda keeps one buffer across reads of a request that
            // arrives in pieces.
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                // Waits only for the end of the headers; nothing past the blank line is awaited.
                if (!request->contains("\r\n\r\n")) return;
                ++requests;
                const QByteArray whole = *request;
                request->clear();
                if (held_) {
                    // The QPointer lets release() skip a socket that was deleted while it waited.
                    waiting_.append({QPointer<QTcpSocket>(socket), whole});
                    return;
                }
                answer(socket, whole);
            });
        }
    });
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
}

void LocalHttpServer::release() {
    held_ = false;
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& [socket, request] : waiting) {
        if (socket) answer(socket, request);
    }
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& request) {
    const QByteArray reply = responder_ ? responder_(request) : QByteArray();
    // An empty reply leaves the connection open and unanswered, so the client sees a server that
    // never responds.
    if (reply.isEmpty()) return;
    socket->write(reply);
    socket->disconnectFromHost();
}

QByteArray httpReply(int status, const QByteArray& body, const QByteArray& extraHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

QUrl refusedUrl() {
    // Binds a free port and closes it when probe leaves the scope, so nothing listens there
    // afterwards.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    return QUrl(QStringLiteral("http://127.0.0.1:%1/latest.json").arg(closedPort));
}

}  // namespace orvanta::testing
