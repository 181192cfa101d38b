#include "app/grid_painting.h"

#include "compare/rows.h"
#include "grid/active_list.h"
#include "grid/hint_geometry.h"

#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

constexpr int kHintTimeoutMs = 10'000; // as long as the platform keeps a short tool tip

QPixmap drawMarker() {
    QImage image(kMarkerWidth, kMarkerHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb red = qtColor(kMarkerColor).rgb();
    for (int y = 0; y < kMarkerHeight; ++y)
        for (int x = 0; x < kMarkerWidth; ++x)
            if (kActiveMarker[std::size_t(y)][x] != '.')
                image.setPixel(x, y, red);
    return QPixmap::fromImage(image);
}

constexpr int kMarkSide = 16; // at most; a lower row gets a smaller mark

// Drawn, not typed: no font of the desktop can lack it.
void drawUnequalSign(QPainter& painter, const QRect& box, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color);
    pen.setWidthF(1.5);
    painter.setPen(pen);
    const QPointF c = QRectF(box).center();
    const qreal half = std::max(2.0, box.height() * 0.28);
    const qreal gap = half * 0.45;
    painter.drawLine(QPointF(c.x() - half, c.y() - gap), QPointF(c.x() + half, c.y() - gap));
    painter.drawLine(QPointF(c.x() - half, c.y() + gap), QPointF(c.x() + half, c.y() + gap));
    painter.drawLine(QPointF(c.x() + half * 0.5, c.y() - half * 1.1),
                     QPointF(c.x() - half * 0.5, c.y() + half * 1.1));
    painter.restore();
}

} // namespace

QColor qtColor(WinColor c) {
    const Rgb rgb = toRgb(c);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

const QPixmap& activeMarkerPicture() {
    static const QPixmap marker = drawMarker();
    return marker;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    // Rows are selected whole; a focus frame around one cell of it says nothing.
    opt.state &= ~QStyle::State_HasFocus;
    const QVariant ground = index.data(Qt::BackgroundRole);
    const QVariant ink = index.data(Qt::ForegroundRole);
    if (ground.isValid() || ink.isValid())
        opt.state &= ~QStyle::State_Selected;
    if (!index.data(kDifferenceMarkRole).toBool()) {
        QStyledItemDelegate::paint(painter, opt, index);
        return;
    }
    // The text keeps the rest of the cell, cut short before the mark.
    const int side = std::min(option.rect.height(), kMarkSide);
    QRect mark = option.rect;
    if (option.direction == Qt::RightToLeft) {
        mark.setWidth(side);
        opt.rect.setLeft(mark.right() + 1);
    } else {
        mark.setLeft(mark.right() - side + 1);
        opt.rect.setRight(mark.left() - 1);
    }
    QStyledItemDelegate::paint(painter, opt, index);
    painter->fillRect(mark, ground.canConvert<QColor>() ? ground.value<QColor>()
                                                        : option.palette.color(QPalette::Base));
    drawUnequalSign(*painter, mark,
                    ink.canConvert<QColor>() ? ink.value<QColor>()
                                             : option.palette.color(QPalette::Text));
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setObjectName("header");
}

void GridHeader::setMarkerShown(bool shown) {
    if (shown == markerShown_)
        return;
    markerShown_ = shown;
    viewport()->update();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save(); // the style leaves its own state on the painter
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != colCheck)
        return;
    // The style draws the title's ground in its own manner; colCheck's is silver, flat.
    const QVariant ground = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
    if (ground.canConvert<QColor>())
        painter->fillRect(rect.adjusted(1, 1, -1, -1), ground.value<QColor>());
    if (markerShown_) {
        const Point at = markerOrigin(rect.left(), rect.top(), rect.width());
        painter->drawPixmap(at.x, at.y, activeMarkerPicture());
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    emit pressed(logicalIndexAt(event->position().toPoint()), event->button(),
                 event->globalPosition().toPoint());
    QHeaderView::mousePressEvent(event);
}

bool GridHeader::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const int section = logicalIndexAt(static_cast<QHelpEvent*>(event)->pos());
        if (section >= 0)
            emit hintRequested(section);
        return true;
    }
    if (event->type() == QEvent::Leave)
        emit hintRequested(-1);
    return QHeaderView::viewportEvent(event);
}

// Frameless on every platform, so that the place given is the hint's own.
GridHint::GridHint()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget) {
    setObjectName("gridHint");
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(1);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0)); // yellow
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    expiry_.setSingleShot(true);
    expiry_.setInterval(kHintTimeoutMs);
    connect(&expiry_, &QTimer::timeout, this, &QWidget::hide);
}

void GridHint::showFor(const QString& text, const QRect& cell, const QRect& screen) {
    setText(text);
    const int chrome = 2 * (frameWidth() + margin());
    const QSize textSize = layOutText(std::max(1, screen.width() - chrome));
    resize(textSize + QSize(chrome, chrome));
    const Point at =
        hintPlace({cell.left(), cell.top(), cell.width(), cell.height()}, width(), height(),
                  {screen.left(), screen.top(), screen.width(), screen.height()});
    move(at.x, at.y);
    show();
    raise();
    expiry_.start();
}

// The label's own layout neither breaks a long word nor grows a window past two thirds of
// the screen; a name is often one long word.
QSize GridHint::layOutText(int widthLimit) {
    layout_.setText(text());
    layout_.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    const auto pass = [this](qreal lineWidth) {
        qreal y = 0, widest = 0;
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout_.endLayout();
        return QSize(int(std::ceil(widest)), int(std::ceil(y)));
    };
    // Again at the width found: a line that is read right to left then lines up with the
    // hint's edges instead of the screen's.
    const QSize found = pass(widthLimit);
    return pass(std::max(1, found.width())).expandedTo(found);
}

void GridHint::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(QPalette::WindowText));
    layout_.draw(&painter, contentsRect().topLeft() + QPointF(margin(), margin()));
}

} // namespace quillfen
