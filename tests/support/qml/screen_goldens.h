#pragma once

#include <QObject>
#include <QUrl>

class QImage;

namespace orvanta::testing {

// How far a screenshot is from its golden image: pixels whose red, green, blue or alpha differ by
// more than `tolerance`. Images of different sizes differ in every pixel of the larger.
struct ImageDifference {
    qsizetype differing = 0;
    qsizetype total = 0;
    bool within(double share) const { return differing <= share * static_cast<double>(total); }
};
ImageDifference imageDifference(const QImage& actual, const QImage& golden, int tolerance);

// Screenshots against golden images kept beside the tests: a shot matches when at most 0.5 % of its
// pixels differ by more than 8 in a channel. On a mismatch the differing pixels are drawn red into
// "<shot>_diff.png" beside the shot. With ORVANTA_UPDATE_GOLDENS=1 in the environment every shot
// is written as its golden instead (review the images before committing them). QML tests get it as
// the singleton Goldens:
//
//   const shot = Fakes.screenshotDir + "/live_stopped.png"
//   grabImage(page).save(shot)
//   compare(Goldens.check(shot, Qt.resolvedUrl("../goldens/live_stopped.png")), "")
class ScreenGoldens : public QObject {
    Q_OBJECT
public:
    // "" when the shot matches (or became the golden), else what differs.
    Q_INVOKABLE QString check(const QString& shotPath, const QUrl& golden) const;
};

}  // namespace orvanta::testing
