#include "core/audio/decode_pool.h"

#include <QThreadPool>

namespace orvanta {

QThreadPool* decodePool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;  // lives for the whole process, like the global pool
        p->setMaxThreadCount(2);
        p->setObjectName(QStringLiteral("AudioDecode"));
        return p;
    }();
    return pool;
}

}  // namespace orvanta
