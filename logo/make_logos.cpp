// Draws the window icon and the button images of the program into the folder given (default:
// the current folder). The pictures are committed; run this again only to change them:
//   build/logo/metaweave-make-logos logo/
// With --icon, draws the program's icon (the window icon's mark) SIZE pixels square into FILE;
// the build draws the icon theme's sizes this way:
//   build/logo/metaweave-make-logos --icon SIZE FILE

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// Loads DejaVu Sans Bold from its fixed system path; when the file is absent or unreadable, the id
// is -1, the list is empty and the generic "Sans" is used.
QString font_family() {
  int id =
      QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString("Sans") : families.first();
}

// A premultiplied ARGB image cleared to transparent, so everything outside the drawn shapes stays
// see-through in the saved PNG.
QImage canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A rounded tile in the database's colour with its name and a line under it.
QImage database_tile(int w, int h, QColor colour, const QString& name, const QString& line,
                     const QString& family) {
  QImage image = canvas(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset 6 pixels on each side; a 200 by 170 tile gives a 188 by 158 box.
  QRectF box(6, 6, w - 12, h - 12);
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, colour.lighter(118));
  fill.setColorAt(1, colour.darker(112));
  p.setPen(QPen(colour.darker(140), 2));
  p.setBrush(fill);
  p.drawRoundedRect(box, 18, 18);
  // A faint hexagon ring: the small-molecule motif of every tile.
  p.setPen(QPen(QColor(255, 255, 255, 60), 3));
  p.setBrush(Qt::NoBrush);
  QPolygonF hexagon;
  const QPointF centre(w - 42, 40);
  for (int i = 0; i < 6; ++i) {
    // The π/6 offset puts the six vertices at 30°, 90°, 150° and so on, giving a vertex straight
    // up and one straight down around the centre 42 pixels from the right edge and 40 from the
    // top.
    double a = M_PI / 3 * i + M_PI / 6;
    hexagon << centre + QPointF(22 * std::cos(a), 22 * std::sin(a));
  }
  p.drawPolygon(hexagon);
  QFont big(family);
  // The name is a quarter of the height: 42 pixels on a 170-high tile.
  big.setPixelSize(h / 4);
  p.setFont(big);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, h * 0.22, w, h * 0.38), Qt::AlignCenter, name);
  QFont small(family);
  // At least 11 pixels; 170 / 13 gives 13, while 150 / 13 gives exactly 11.
  small.setPixelSize(std::max(11, h / 13));
  small.setBold(false);
  p.setFont(small);
  p.setPen(QColor(255, 255, 255, 230));
  // The line sits in the band from 62% to 87% of the height, inset 12 pixels, and wraps where it
  // is longer than the tile.
  p.drawText(QRectF(12, h * 0.62, w - 24, h * 0.25), Qt::AlignCenter | Qt::TextWordWrap, line);
  return image;
}

// The Metaweave mark: threads woven through a ring of nodes.
void draw_mark(QPainter& p, QPointF centre, double radius) {
  const QColor colours[] = {QColor("#1f77b4"), QColor("#2ca02c"), QColor("#ff9f1c"),
                            QColor("#d62728"), QColor("#7b4fa0")};
  for (int i = 0; i < 5; ++i) {
    QPainterPath thread;
    // The nodes start at the top and are 72° apart; each thread runs from node i to node i + 2,
    // 144° on, so the five together trace a star.
    double a0 = 2 * M_PI * i / 5 - M_PI / 2, a1 = a0 + 2 * M_PI * 2 / 5;
    QPointF from = centre + QPointF(radius * std::cos(a0), radius * std::sin(a0));
    QPointF to = centre + QPointF(radius * std::cos(a1), radius * std::sin(a1));
    thread.moveTo(from);
    // The control point is one tenth of each end's offset from the centre, which pulls the curve
    // in close to the centre.
    thread.quadTo(centre + (from - centre) * 0.1 + (to - centre) * 0.1, to);
    p.setPen(QPen(colours[i], radius / 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(thread);
  }
  // The nodes are drawn after the threads so that they cover the threads' ends.
  for (int i = 0; i < 5; ++i) {
    double a = 2 * M_PI * i / 5 - M_PI / 2;
    QPointF node = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    p.setPen(QPen(Qt::white, radius / 20));
    p.setBrush(colours[i]);
    // Each node's radius is radius / 5.5 with a white rim radius / 20 wide; for radius 48 that is
    // about 8.7 and 2.4 pixels.
    p.drawEllipse(node, radius / 5.5, radius / 5.5);
  }
}

QImage main_logo(int w, int h, const QString& family) {
  QImage image = canvas(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor("#c9d3de"), 2));
  p.setBrush(QColor("#f7f9fc"));
  p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 24, 24);
  // The mark is centred at 40% of the height with a radius of 24% of it: y 80 and radius 48 on the
  // 200-high logo.
  draw_mark(p, QPointF(w / 2.0, h * 0.40), h * 0.24);
  QFont font(family);
  font.setPixelSize(h / 7);
  p.setFont(font);
  p.setPen(QColor("#23395d"));
  // The name fills the band from 70% to 90% of the height, and the subtitle below fills the band
  // from 86% to 96%.
  p.drawText(QRectF(0, h * 0.70, w, h * 0.2), Qt::AlignCenter, "Metaweave");
  QFont small(family);
  small.setBold(false);
  small.setPixelSize(h / 16);
  p.setFont(small);
  p.setPen(QColor("#4a5a70"));
  p.drawText(QRectF(0, h * 0.86, w, h * 0.1), Qt::AlignCenter, "all four metabolome databases");
  return image;
}

QImage icon(int size) {
  QImage image = canvas(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#23395d"));
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  // The mark's radius is a third of the size, about 21 pixels on a 64-pixel icon, leaving the
  // nodes inside the dark disc.
  draw_mark(p, QPointF(size / 2.0, size / 2.0), size * 0.33);
  return image;
}

// A plain "supported by" mark: a symbol and a short text on a light plate.
QImage support_mark(int w, int h, QColor colour, const QString& text, int symbol,
                    const QString& family) {
  QImage image = canvas(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.lighter(150), 1.5));
  p.setBrush(QColor(255, 255, 255));
  p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
  // The symbol is a square half the height, set 12 pixels from the left and centred vertically: 40
  // pixels with its top at 20 on an 80-high plate.
  const double s = h * 0.5;
  QRectF mark(12, (h - s) / 2, s, s);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  if (symbol == 0) {
    p.drawEllipse(mark);
  } else if (symbol == 1) {
    p.drawRoundedRect(mark, 6, 6);
  } else if (symbol == 2) {
    QPolygonF tri;
    tri << QPointF(mark.center().x(), mark.top()) << mark.bottomRight() << mark.bottomLeft();
    p.drawPolygon(tri);
  } else {
    // Any other symbol number draws three discs of a quarter the square's area: the top-left and
    // top-right quarters, and one centred on the bottom half.
    p.drawEllipse(mark.adjusted(0, 0, -s / 2, -s / 2));
    p.drawEllipse(mark.adjusted(s / 2, 0, 0, -s / 2));
    p.drawEllipse(mark.adjusted(s / 4, s / 2, -s / 4, 0));
  }
  QFont font(family);
  font.setPixelSize(std::max(12, h / 5));
  p.setFont(font);
  p.setPen(colour.darker(150));
  // The text starts 10 pixels past the symbol's right edge (12 + s) and is centred vertically,
  // wrapping within the plate.
  p.drawText(QRectF(s + 22, 4, w - s - 28, h - 8), Qt::AlignVCenter | Qt::TextWordWrap, text);
  return image;
}

// The format follows the path's suffix; a failure is reported on stderr and passed back so the
// exit code can show it.
bool save(const QImage& image, const QString& path) {
  if (image.save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object is made, so it runs without a display; the application
  // object is needed for the fonts and the painting.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc > 1 && QString(argv[1]) == "--icon") {
    bool number = false;
    // The size is read only when there are exactly three arguments; otherwise number stays false
    // and the usage is shown with exit code 2.
    const int size = argc == 4 ? QString(argv[2]).toInt(&number) : 0;
    if (!number || size < 16 || size > 1024) {
      std::fprintf(stderr, "usage: metaweave-make-logos --icon SIZE FILE (SIZE 16 to 1024)\n");
      return 2;
    }
    return save(icon(size), argv[3]) ? 0 : 1;
  }
  // With no folder given, the names stay bare and the files go to the current folder.
  const QString dir = argc > 1 ? QString(argv[1]) + "/" : QString();
  const QString family = font_family();
  // Each save is still attempted after an earlier one fails; the exit code is 1 if any of them
  // failed.
  bool ok = true;
  ok &=
      save(database_tile(200, 170, QColor("#2f6db5"), "HMDB", "Human Metabolome Database", family),
           dir + "HMDB.png");
  ok &= save(
      database_tile(200, 170, QColor("#2e8b57"), "LMDB", "Livestock Metabolome Database", family),
      dir + "LMDB.png");
  ok &=
      save(database_tile(200, 170, QColor("#d08a12"), "YMDB", "Yeast Metabolome Database", family),
           dir + "YMDB.png");
  ok &= save(
      database_tile(200, 170, QColor("#c0392b"), "T3DB", "Toxin and Toxin-Target Database", family),
      dir + "T3DB.png");
  ok &= save(database_tile(220, 150, QColor("#7b4fa0"), "ReSpect",
                           "MSn spectra of plant metabolites", family),
             dir + "ReSpect.png");
  ok &= save(main_logo(220, 200, family), dir + "logo.v1.png");
  ok &= save(support_mark(220, 80, QColor("#2f6db5"), "Open metabolome data", 0, family),
             dir + "IM1.png");
  ok &= save(support_mark(180, 70, QColor("#2e8b57"), "Free software", 1, family), dir + "IM2.png");
  ok &= save(support_mark(200, 70, QColor("#c0392b"), "Reproducible research", 2, family),
             dir + "IM3.png");
  ok &= save(support_mark(150, 70, QColor("#7b4fa0"), "Open science", 3, family), dir + "IM4.png");
  ok &= save(icon(64), dir + "logo.v1.ico");
  return ok ? 0 : 1;
}
