#pragma once

#include "core/async/stream.h"
#include "core/async/subscription.h"
#include "core/errors/orvanta_error.h"
#include "features/songs/keyed_list_model.h"

#include <QObject>
#include <QString>

#include <vector>

namespace orvanta {

// A repository's watched list as a screen shows it: loading until the first list or error comes,
// then ready or the error's text, and the number of rows. A subclass owns the keyed model of the
// rows and hands it with the stream to follow(); the rows follow each emission, the stream is
// watched for as long as the provider lives.
class WatchedListProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum class Status { Loading, Ready, Error };
    Q_ENUM(Status)

    Status status() const { return status_; }
    // "Error: <error>" while the last emission was an error.
    QString errorText() const { return errorText_; }
    int count() const { return rows_ ? rows_->rowCount() : 0; }

signals:
    void statusChanged();
    void countChanged();
    // After every emission (a new list or an error).
    void emitted();

protected:
    using QObject::QObject;

    template <typename T>
    void follow(Stream<std::vector<T>> stream, KeyedListModel<T>& rows) {
        rows_ = &rows;
        subscription_ = stream.subscribe(
            [this, &rows](const std::vector<T>& list) {
                const int before = rows.rowCount();
                rows.setItems(list);
                setStatus(Status::Ready, {});
                if (rows.rowCount() != before) emit countChanged();
                emit emitted();
            },
            [this](std::exception_ptr error) {
                setStatus(Status::Error, QStringLiteral("Error: ") + orvanta::errorText(error));
                emit emitted();
            });
    }

private:
    void setStatus(Status status, QString errorText);

    const QAbstractItemModel* rows_ = nullptr;
    Status status_ = Status::Loading;
    QString errorText_;
    Subscription subscription_;
};

}  // namespace orvanta
