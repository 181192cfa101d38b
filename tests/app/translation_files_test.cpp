// The translations as shipped: every text of German and French finished, and in every
// language each translation keeps its source's parts (%1 to %9) and line breaks, without
// which a file name or a reason would be lost from a message.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A translation element with any type attribute, such as type="unfinished", sets the flag; a
// finished one carries none.
struct Entry {
    QString context, source, translation;
    bool unfinished = false;
};

// Walks the XML as a stream and keeps the last name element read as the context for the messages
// after it. Source and translation fill the entry their message pushed, so they must come inside a
// message: with none pushed yet, back() would have no element to return.
std::vector<Entry> readTs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    QXmlStreamReader xml(&f);
    std::vector<Entry> out;
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            out.push_back({context, {}, {}});
        else if (xml.name() == QLatin1String("source"))
            out.back().source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // The attributes belong to the start tag under the reader, so they are taken before
            // readElementText moves on to the end tag.
            const auto type = xml.attributes().value(QLatin1String("type"));
            out.back().unfinished = !type.isEmpty();
            out.back().translation = xml.readElementText();
        }
    }
    // atEnd() is also true after a parse error, so a malformed file ends the loop early; without
    // this check its first part would pass for the whole.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return out;
}

// Repeats are kept: "%2 of %1, %1" gives %1, %1, %2, so a translation that drops one of two uses
// differs from its source.
QStringList partsOf(const QString& text) {
    static const QRegularExpression part(QStringLiteral("%[1-9]"));
    QStringList parts;
    for (auto it = part.globalMatch(text); it.hasNext();)
        parts << it.next().captured();
    // A translation may put its parts in another order; sorting makes only their number and kind
    // count.
    parts.sort();
    return parts;
}

} // namespace

class TranslationFilesTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsFinishedAndKeepsItsParts_data();
    void everyTextIsFinishedAndKeepsItsParts();
};

// Arabic is not held to being complete: its missing texts are tolerated, but those it has must
// still keep their parts.
void TranslationFilesTest::everyTextIsFinishedAndKeepsItsParts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("complete");
    QTest::newRow("German") << "de" << true;
    QTest::newRow("French") << "fr" << true;
    QTest::newRow("Arabic") << "ar" << false;
}

void TranslationFilesTest::everyTextIsFinishedAndKeepsItsParts() {
    QFETCH(QString, language);
    QFETCH(bool, complete);
    const std::vector<Entry> entries =
        readTs(QStringLiteral(QUILLFEN_SOURCE_DIR "/translations/quillfen_%1.ts").arg(language));
    // With few or no entries the checks below would pass having compared next to nothing.
    QVERIFY(entries.size() > 100);
    QStringList unfinished, broken;
    for (const Entry& e : entries) {
        // An unfinished text is listed once and not compared, since an empty translation would
        // also count as having lost its parts.
        if (e.unfinished || e.translation.isEmpty()) {
            unfinished << e.context + ": " + e.source;
            continue;
        }
        if (partsOf(e.source) != partsOf(e.translation) ||
            e.source.count('\n') != e.translation.count('\n'))
            broken << e.context + ": " + e.source + " -> " + e.translation;
    }
    // A failed QVERIFY2 leaves the function, so broken texts are reported only once nothing
    // required is unfinished.
    if (complete)
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join('\n')));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

QTEST_APPLESS_MAIN(TranslationFilesTest)
#include "translation_files_test.moc"
