/*
 * Fetches a URL with Qt networking and returns the body or raises NetworkError. requestFor sets
 * the redirect policy and the transfer time-out on each request. get sends the request, watches
 * download progress so it can abort oversized replies, and waits for completion. It then checks
 * the size flag, connection errors, the HTTP status and the body size, in that order.
 */
#include "core/updates/qt_http_client.h"

#include "core/errors/orvanta_error.h"

#include <QCoro/QCoroSignal>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace orvanta {

QtHttpClient::QtHttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {}

QNetworkRequest QtHttpClient::requestFor(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    return request;
}

QCoro::Task<QByteArray> QtHttpClient::get(QUrl url) {
    // The reply is owned here and handed to deleteLater when get leaves, whether it returns or
    // throws, so it is not deleted while Qt may still deliver signals to it.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network_.get(requestFor(url)), [](QNetworkReply* r) { r->deleteLater(); });
    // A reply past the limit is aborted as soon as it is known to be too large.
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 limit = maxBodyBytes;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [r = reply.get(), tooLarge, limit](qint64 received, qint64 total) {
                         // When the server sends no length, total is -1, so only received can trip
                         // this check. An abort finishes the reply with an error, which the flag
                         // then reports as a size failure ahead of the error check.
                         if (received > limit || total > limit) {
                             *tooLarge = true;
                             r->abort();
                         }
                     });
    // A reply that has already finished would never emit finished again, so the code waits only
    // while it is unfinished.
    if (!reply->isFinished()) co_await qCoro(reply.get(), &QNetworkReply::finished);

    if (*tooLarge) throw NetworkError(QStringLiteral("Reply is larger than 1 MiB."));
    // Qt numbers transport errors below ContentAccessDenied and HTTP-level errors at or above it.
    // The HTTP-level errors fall through here so the status check reports them with their code.
    if (reply->error() != QNetworkReply::NoError &&
        reply->error() < QNetworkReply::ContentAccessDenied) {
        // Connection-level failures (refused, time-out, TLS, too many redirects).
        throw NetworkError(reply->errorString());
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) throw NetworkError(QStringLiteral("HTTP %1").arg(status));
    QByteArray body = reply->readAll();
    // A second size check on the body itself, independent of the progress signals.
    if (body.size() > maxBodyBytes) throw NetworkError(QStringLiteral("Reply is larger than 1 MiB."));
    co_return body;
}

}  // namespace orvanta
