#pragma once

class QThreadPool;

namespace orvanta {

// The small pool on which audio files are decoded, apart from the global pool so that a few
// long decodes never starve other background work.
QThreadPool* decodePool();

}  // namespace orvanta
