#pragma once

#include <QString>

namespace orvanta {

// A song's backing audio file.
struct LinkedAudioFile {
    QString filePath;            // a copy in the application's linked-audio folder
    QString displayName;         // file name shown to the user
    int offsetMilliseconds = 0;  // position in the file heard at the start of the song's first bar
    int volumePercent = 100;     // 0..100
    bool playInLiveMode = true;  // play during live playback and include in exports

    friend bool operator==(const LinkedAudioFile&, const LinkedAudioFile&) = default;
};

}  // namespace orvanta
