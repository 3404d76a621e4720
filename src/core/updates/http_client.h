#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>

namespace orvanta {

// Plain HTTP GET for the update check, the system's only network use.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // The body of a successful (2xx) reply; raises NetworkError for a failed connection, a
    // time-out, a status outside 200 to 299 or a body larger than the client accepts.
    virtual QCoro::Task<QByteArray> get(QUrl url) = 0;
};

}  // namespace orvanta
