/*
 * Supplies the program's icons, taken from the desktop theme where it has a suitable one and
 * painted in code otherwise. The public functions pass a theme name, a drawing function and a size
 * to themed, which calls the drawing function just when the theme fails; the synchronize picture
 * goes straight to its drawing. The drawing functions give draw a lambda that paints in logical
 * units, built from the page, arrow and folder shapes. Nothing is cached, so each call builds a
 * new icon, and since QPixmap needs a running QGuiApplication, none may be called before it
 * exists.
 */
#include "app/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <optional>

namespace quillfen {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kGreen(0, 140, 40);
const QColor kBlue(20, 80, 200);
const QColor kRed(200, 20, 20);
const QColor kFolder(240, 200, 80);

QIcon draw(int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pm(size * 2, size * 2); // drawn at twice the size, for high-density screens too
    // A new pixmap has undefined contents, so it is cleared before painting; what the drawing
    // leaves untouched stays see-through.
    pm.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and copied into the icon.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Lets the lambdas work in 0 to size whatever the pixel count: for size 16, x = 8 lands on
        // pixel 16 of 32.
        p.scale(2, 2);
        paint(p);
    }
    // Set after painting, because a painter opened on a pixmap with ratio 2 already scales by 2,
    // and the scale above would then double that.
    pm.setDevicePixelRatio(2);
    return QIcon(pm);
}

// A sheet of paper with a folded corner and a few lines of text.
void page(QPainter& p, QRectF r, const QColor& fill = kPaper) {
    // The helpers leave their own pen and brush set on the painter, so a caller sets both again
    // before drawing more.
    const qreal fold = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // Text lines start 3 below the fold and stop 2 short of the bottom edge. For the 12 by 16 page
    // at top 3.5 the fold is 3.6, so lines fall at 10.1, 13.1 and 16.1; 19.1 is past the limit of
    // 17.5.
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

// A thick arrow from `from` to `to`.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 3) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    const QLineF line(from, to);
    QLineF shaft = line;
    // The shaft stops at the base of the head so that its flat end does not blunt the tip. The two
    // points must lie more than 1.5 widths apart, or no shaft is left.
    shaft.setLength(line.length() - width * 1.5);
    p.drawLine(shaft);
    // The normal gives the offset from the centre line to each corner of the head, whatever the
    // arrow's direction. With width 3 the head is 4.5 long and reaches 4.8 to either side.
    QLineF n = line.normalVector();
    n.setLength(width * 1.6);
    const QPointF side = n.p2() - n.p1();
    const QPointF back = shaft.p2();
    QPolygonF head{to, back + side, back - side};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void folder(QPainter& p, QRectF r, bool open) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    // The back with its tab goes first in a darker shade, and the front is painted over it,
    // leaving just the top strip visible.
    p.setBrush(kFolder.darker(110));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.4, r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.5, r.top() + 3);
    back.lineTo(r.right(), r.top() + 3);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    if (open) {
        // The open front leans: its top edge is shifted right and its lower right corner pulled
        // in, so the back shows at the sides as well.
        QPolygonF front{QPointF(r.left(), r.bottom()), QPointF(r.left() + 3, r.top() + 6),
                        QPointF(r.right() + 1, r.top() + 6), QPointF(r.right() - 2, r.bottom())};
        p.drawPolygon(front);
    } else {
        p.drawRect(QRectF(r.left(), r.top() + 5, r.width(), r.height() - 5));
    }
}

QIcon drawnComparePicture() {
    return draw(32, [](QPainter& p) {
        // Edges sit on half units so that a pen 1 wide covers whole pixels: at 2.5 it spans 2 to
        // 3, which is pixels 4 and 5 after doubling, without a blurred edge.
        page(p, {2.5, 3.5, 12, 16});
        page(p, {17.5, 3.5, 12, 16});
        p.setPen(QPen(kBlue, 2.5));
        p.drawLine(QPointF(10, 25), QPointF(22, 25));
        p.drawLine(QPointF(10, 29), QPointF(22, 29));
    });
}

QIcon drawnCopyPicture() {
    return draw(32, [](QPainter& p) {
        page(p, {2.5, 2.5, 13, 17});
        page(p, {16.5, 12.5, 13, 17});
        // Runs below the first page, which ends at 19.5, and stops 1.5 short of the second page's
        // left edge.
        arrow(p, {6, 25}, {15, 25}, kGreen);
    });
}

QIcon drawnMovePicture() {
    return draw(32, [](QPainter& p) {
        p.setPen(QPen(QColor(140, 140, 140), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 6.5, 11, 15));
        page(p, {18.5, 6.5, 11, 15});
        arrow(p, {4, 27}, {28, 27}, kBlue);
    });
}

QIcon drawnDeletePicture() {
    return draw(32, [](QPainter& p) {
        // A waste bin.
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 205, 210));
        p.drawRect(QRectF(6.5, 6.5, 19, 3));
        p.drawRect(QRectF(13.5, 4.5, 5, 2));
        QPolygonF bin{QPointF(8, 10), QPointF(24, 10), QPointF(22.5, 29), QPointF(9.5, 29)};
        p.drawPolygon(bin);
        p.setPen(QPen(QColor(120, 125, 130), 1.2));
        for (qreal x : {12.5, 16.0, 19.5})
            p.drawLine(QPointF(x, 13), QPointF(x, 26));
        // The cross comes last so that it lies over the bin.
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 15), QPointF(29, 25));
        p.drawLine(QPointF(29, 15), QPointF(19, 25));
    });
}

QIcon drawnSynchPicture() {
    return draw(32, [](QPainter& p) {
        const QRectF ring(5, 5, 22, 22);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Green runs from 30 to 160 degrees and blue from 210 to 340, half a turn apart, leaving
        // gaps of 50 degrees between them.
        p.drawArc(ring, 30 * 16, 130 * 16);
        p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(ring, 210 * 16, 130 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The green head points down where its arc ends at the left, and the blue one points up
        // where its arc ends at the right; moving an arc means moving its head.
        p.drawPolygon(QPolygonF{QPointF(1, 13), QPointF(11, 13), QPointF(6, 19)});
        p.setBrush(kBlue);
        p.drawPolygon(QPolygonF{QPointF(31, 19), QPointF(21, 19), QPointF(26, 13)});
    });
}

QIcon drawnPrintPicture() {
    return draw(32, [](QPainter& p) {
        // Painted from back to front: the printer's body hides the foot of this page, and the
        // printed sheet then covers part of the body.
        page(p, {9.5, 2.5, 13, 12});
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(190, 195, 200));
        p.drawRoundedRect(QRectF(3.5, 12.5, 25, 11), 2, 2);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(23, 15, 3, 3));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8.5, 20.5, 15, 9));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(QPointF(11, 24), QPointF(21, 24));
        p.drawLine(QPointF(11, 27), QPointF(19, 27));
    });
}

QIcon drawnUpLevelPicture() {
    return draw(16, [](QPainter& p) {
        folder(p, {0.5, 4.5, 13, 10}, false);
        p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
        // The folder left its yellow brush set, and drawPath would fill the corner of this open
        // path with it.
        p.setBrush(Qt::NoBrush);
        QPainterPath bend;
        bend.moveTo(8, 12);
        bend.lineTo(8, 5);
        bend.lineTo(12, 5);
        p.drawPath(bend);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF{QPointF(8, 0.5), QPointF(4.5, 5), QPointF(11.5, 5)});
    });
}

QIcon drawnOpenFolderPicture() {
    return draw(16, [](QPainter& p) { folder(p, {0.5, 1.5, 14, 11}, true); });
}

QIcon drawnClosedFolderPicture() {
    return draw(16, [](QPainter& p) { folder(p, {0.5, 1.5, 14, 11}, false); });
}

QIcon drawnDrivePicture() {
    return draw(16, [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 205, 210));
        p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 1.5, 1.5);
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(11, 9, 3, 2));
    });
}

// The desktop's icon where its theme has one of this freedesktop.org name, else our own,
// drawn only then. A theme has its own sizes (Adwaita's actions come in 24 and 48): the
// nearest larger one is scaled to ours, so that every button lays out its caption alike.
QIcon themed(const QString& name, QIcon (*drawn)(), int size) {
    // The size given here affects just the theme's icon; a drawing function passes its own size to
    // draw, so the two must agree.
    if (!QIcon::hasThemeIcon(name))
        return drawn();
    const QIcon theme = QIcon::fromTheme(name);
    QIcon icon;
    // One pixmap for normal screens and one for double density. With theme sizes 24 and 48 and a
    // size of 32, the first takes 48 and shrinks it to 32; the second wants 64, finds nothing that
    // large, and asks for 64 itself.
    for (const qreal ratio : {1.0, 2.0}) {
        const int want = int(size * ratio);
        std::optional<QSize> larger;
        for (const QSize& s : theme.availableSizes())
            if (s.width() >= want && (!larger || s.width() < larger->width()))
                larger = s;
        QPixmap pm = theme.pixmap(larger.value_or(QSize(want, want)));
        // Falls back to the drawing as a whole, dropping a pixmap already added, so that one icon
        // never mixes theme and drawn pictures.
        if (pm.isNull())
            return drawn();
        // Also enlarges when the theme delivers less than was asked for; with the ratio set below,
        // both pixmaps then measure the same in logical units.
        pm = pm.scaled(want, want, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm.setDevicePixelRatio(ratio);
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon comparePicture() {
    return themed(QStringLiteral("view-refresh"), drawnComparePicture, 32);
}

QIcon copyPicture() {
    return themed(QStringLiteral("edit-copy"), drawnCopyPicture, 32);
}

QIcon movePicture() {
    // A theme shows its cut picture here, which looks unlike the drawn dashed outline, page and
    // arrow.
    return themed(QStringLiteral("edit-cut"), drawnMovePicture, 32);
}

QIcon deletePicture() {
    return themed(QStringLiteral("edit-delete"), drawnDeletePicture, 32);
}

QIcon synchPicture() {
    return drawnSynchPicture(); // the theme names no picture for it
}

QIcon printPicture() {
    return themed(QStringLiteral("document-print"), drawnPrintPicture, 32);
}

QIcon upLevelPicture() {
    return themed(QStringLiteral("go-up"), drawnUpLevelPicture, 16);
}

QIcon openFolderPicture() {
    return themed(QStringLiteral("folder-open"), drawnOpenFolderPicture, 16);
}

QIcon closedFolderPicture() {
    return themed(QStringLiteral("folder"), drawnClosedFolderPicture, 16);
}

QIcon drivePicture() {
    return themed(QStringLiteral("drive-harddisk"), drawnDrivePicture, 16);
}

} // namespace quillfen
