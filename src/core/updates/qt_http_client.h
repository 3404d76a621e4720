#pragma once

#include "core/updates/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <chrono>

namespace orvanta {

// HttpClient on QNetworkAccessManager: redirects followed unless they lead from https to http,
// TLS certificates checked, one transfer time-out for connecting, sending and receiving.
class QtHttpClient final : public HttpClient {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10000};
    static constexpr qint64 maxBodyBytes = 1024 * 1024;  // a release manifest is a few kB

    explicit QtHttpClient(std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<QByteArray> get(QUrl url) override;

    // The request get() sends for url (exposed so its options can be checked).
    QNetworkRequest requestFor(const QUrl& url) const;

private:
    QNetworkAccessManager network_;
    std::chrono::milliseconds timeout_;
};

}  // namespace orvanta
