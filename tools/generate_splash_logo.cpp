// Draws the application's logo, a violet metronome with its pendulum swung to the right:
//   generate_splash_logo [output folder, default assets/images]
// writes splash_logo.png (336 x 336, the splash) and splash_logo_1x.png (48 x 48, the window
// icon). Each size is drawn on its own so the small one stays crisp.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// A trapezoid with rounded corners: the metronome's body, wide at the bottom.
QPainterPath trapezoid(double topLeft, double topRight, double top, double bottomLeft, double bottomRight,
                       double bottom, double radius) {
    const QPolygonF corners{{topLeft, top}, {topRight, top}, {bottomRight, bottom}, {bottomLeft, bottom}};
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        const QPointF previous = corners[(i + 3) % 4];
        const QPointF corner = corners[i];
        const QPointF next = corners[(i + 1) % 4];
        auto towards = [&](QPointF to) {
            const QPointF d = to - corner;
            const double length = std::hypot(d.x(), d.y());
            return corner + d * (radius / length);
        };
        if (i == 0) path.moveTo(towards(previous));
        else path.lineTo(towards(previous));
        path.quadTo(corner, towards(next));
    }
    path.closeSubpath();
    return path;
}

QImage drawLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    p.setPen(Qt::NoPen);

    QLinearGradient body(0, 0.1, 0, 0.9);
    body.setColorAt(0, QColor(0xB9, 0x8A, 0xFF));
    body.setColorAt(1, QColor(0x7A, 0x3F, 0xD9));
    p.setBrush(body);
    p.drawPath(trapezoid(0.39, 0.61, 0.08, 0.2, 0.8, 0.86, 0.05));

    p.setBrush(QColor(0x14, 0x10, 0x1F));
    p.drawPath(trapezoid(0.445, 0.555, 0.2, 0.31, 0.69, 0.7, 0.03));

    // Tempo marks on the face.
    p.setBrush(QColor(0x4A, 0x2D, 0x7A));
    for (int i = 0; i < 4; ++i) {
        const double y = 0.29 + i * 0.1;
        p.drawRoundedRect(QRectF(0.5 - 0.035, y, 0.07, 0.018), 0.009, 0.009);
    }

    p.setBrush(QColor(0xF2, 0xEA, 0xFF));
    p.drawRoundedRect(QRectF(0.16, 0.8, 0.68, 0.1), 0.04, 0.04);

    // The pendulum from its pivot near the base, swung to the right, with its sliding weight.
    const QPointF pivot(0.5, 0.71);
    const QPointF tip(0.67, 0.16);
    QPen arm(QColor(Qt::white), 0.042, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arm);
    p.drawLine(pivot, tip);
    p.setPen(Qt::NoPen);
    const QPointF weight = pivot + (tip - pivot) * 0.62;
    p.save();
    p.translate(weight);
    p.rotate(17.2);
    p.setBrush(QColor(Qt::white));
    p.drawRoundedRect(QRectF(-0.07, -0.045, 0.14, 0.09), 0.025, 0.025);
    p.restore();
    p.setBrush(QColor(Qt::white));
    p.drawEllipse(pivot, 0.04, 0.04);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/images");
    QDir().mkpath(folder);
    for (const auto& [name, size] : {std::pair{"splash_logo.png", 336}, std::pair{"splash_logo_1x.png", 48}}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        if (!drawLogo(size).save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
