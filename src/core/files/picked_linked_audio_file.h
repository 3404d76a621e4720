#pragma once

#include <QString>

namespace orvanta {

// A file the user picked (or its stored copy): the full path and the name shown to the user,
// which stays the picked file's name after import.
struct PickedLinkedAudioFile {
    QString path;
    QString name;
    friend bool operator==(const PickedLinkedAudioFile&, const PickedLinkedAudioFile&) = default;
};

}  // namespace orvanta
