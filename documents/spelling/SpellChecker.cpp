#include "documents/spelling/SpellChecker.h"

#include "documents/UserFolders.h"

#include "documents/AppError.h"
#include "documents/DocumentFile.h"
#include "documents/ReadFailure.h"
#include "documents/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <atomic>

#include <hunspell.hxx>

namespace {

const QString kWordListName = QStringLiteral("diccionario-personal.dic");
const QString kChoiceName = QStringLiteral("ortografia.conf");
const QString kCheckOff = QStringLiteral("revisar=no");
// The dictionaries, the country's own first.
const char* const kDictionaries[] = {"es_AR", "es_ES"};
// A word list larger than this is no list of the user's.
constexpr qint64 kMaxWordListBytes = 4 * 1024 * 1024;
constexpr int kMaxSuggestions = 5;
constexpr qsizetype kMaxVerdicts = 100'000;
// Longer than any word of the language, and than Hunspell takes: misspelt without asking.
constexpr qsizetype kLongestWord = 64;

// A small file of the user's, through the one input rule (a pipe in its place is never waited
// on); nothing when it is missing or refused.
QByteArray readSmallFile(const QString& path) {
    try {
        return DocumentFile::readRegularFile(path, kMaxWordListBytes);
    } catch (const FileRefused&) {
        return {};
    }
}

// The words of the user's list at `path`, in its order: none when there is no list. A list
// that cannot be read whole as UTF-8 text gives nothing, and `problem` (when given) says why,
// so that it is never written over with what could be read of it.
QStringList readWordList(const QString& path, QString* problem = nullptr) {
    const auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return QStringList();
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    try {
        bytes = DocumentFile::readRegularFile(path, kMaxWordListBytes);
    } catch (const FileRefused& refused) {
        return fail(refused.reason());
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString list = utf8(bytes);
    if (utf8.hasError())
        return fail(QStringLiteral("la lista no es texto UTF-8"));
    QStringList words;
    QSet<QString> seen;
    for (const QString& line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString word = line.trimmed();
        if (!word.isEmpty() && !seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

} // namespace

SpellChecker::SpellChecker(const QString& userFolder, const QStringList& dictionaryFolders,
                           QObject* parent)
    : QObject(parent), m_userFolder(userFolder) {
    for (const char* name : kDictionaries) {
        for (const QString& folder : dictionaryFolders) {
            const QDir dir(folder);
            const QString aff = dir.filePath(QLatin1String(name) + QLatin1String(".aff"));
            const QString dic = dir.filePath(QLatin1String(name) + QLatin1String(".dic"));
            if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile()) {
                m_dictionaryName = QLatin1String(name);
                m_affPath = aff;
                m_dicPath = dic;
                break;
            }
        }
        if (hasDictionary())
            break;
    }

    m_enabled = !QString::fromUtf8(readSmallFile(choiceFile()))
                     .split(QLatin1Char('\n'))
                     .contains(kCheckOff);
    for (const QString& word : readWordList(wordListFile()))
        m_personalWords.insert(word);
}

namespace {

// Threads still reading a dictionary whose checker is gone.
std::atomic<int> g_abandonedLoads{0};

} // namespace

SpellChecker::~SpellChecker() {
    if (!m_loader)
        return;
    if (m_loader->isFinished()) {
        delete m_loader;
        return;
    }
    // A quit right after start never waits for a large dictionary: the thread finishes on its
    // own, into its own result, and then deletes itself.
    disconnect(m_loader, nullptr, this, nullptr);
    ++g_abandonedLoads;
    connect(m_loader, &QThread::finished, m_loader, [loader = m_loader] {
        --g_abandonedLoads;
        loader->deleteLater();
    });
}

int SpellChecker::abandonedLoads() {
    return g_abandonedLoads;
}

QString SpellChecker::defaultUserFolder() {
    return UserFolders::settings();
}

QStringList SpellChecker::defaultDictionaryFolders() {
    const QString configured = qEnvironmentVariable("CORREO_DICTIONARY_DIRS");
    if (qEnvironmentVariableIsSet("CORREO_DICTIONARY_DIRS"))
        return configured.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // The dictionaries laid out beside the program (the Windows build carries its own), then
    // the system's.
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries"),
            QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

QString SpellChecker::wordListFile() const {
    return QDir(m_userFolder).filePath(kWordListName);
}

QString SpellChecker::choiceFile() const {
    return QDir(m_userFolder).filePath(kChoiceName);
}

void SpellChecker::startLoading() {
    if (!hasDictionary() || m_loader)
        return;
    const QByteArray aff = QFile::encodeName(m_affPath);
    const QByteArray dic = QFile::encodeName(m_dicPath);
    m_loaded = std::make_shared<Loaded>();
    m_loader = QThread::create([loaded = m_loaded, aff, dic] {
        loaded->hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    });
    connect(m_loader, &QThread::finished, this, &SpellChecker::takeLoaded);
    m_loader->start(QThread::LowPriority);
}

void SpellChecker::waitUntilReady() {
    startLoading();
    if (m_loader && !isReady()) {
        m_loader->wait();
        takeLoaded();
    }
}

void SpellChecker::takeLoaded() {
    if (!m_loaded || !m_loaded->hunspell)
        return;
    m_hunspell = std::move(m_loaded->hunspell);
    m_utf8 = QString::fromStdString(m_hunspell->get_dict_encoding())
                 .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    m_verdicts.clear();
    // A damaged or empty dictionary would flag every word: it counts as none.
    if (!dictionaryAccepts(QStringLiteral("de")) || !dictionaryAccepts(QStringLiteral("carta"))) {
        m_hunspell.reset();
        m_dictionaryName.clear();
    } else {
        // The user's words join the dictionary, which then also takes them capitalised as a
        // sentence's start or a heading writes them.
        for (const QString& word : std::as_const(m_personalWords))
            if (const std::optional<std::string> bytes = encoded(word))
                m_hunspell->add(*bytes);
    }
    emit changed();
}

bool SpellChecker::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return true;
    m_enabled = enabled;
    emit changed();
    try {
        QDir().mkpath(m_userFolder);
        SafeWrite::writeFile(
            choiceFile(),
            (enabled ? QStringLiteral("revisar=si\n") : kCheckOff + QLatin1Char('\n')).toUtf8());
    } catch (const AppError& error) {
        emit writeFailed(error.message());
        return false;
    }
    return true;
}

std::optional<std::string> SpellChecker::encoded(const QString& word) const {
    if (m_utf8)
        return word.toStdString();
    // The older dictionaries are in ISO 8859-1; a word it cannot write is not in them.
    QStringEncoder latin1(QStringEncoder::Latin1);
    const QByteArray bytes = latin1(word);
    if (latin1.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

bool SpellChecker::dictionaryAccepts(const QString& word) const {
    const std::optional<std::string> bytes = encoded(word);
    return bytes && m_hunspell->spell(*bytes);
}

bool SpellChecker::isMisspelt(const QString& word) const {
    if (!isActive() || m_ignored.contains(word))
        return false;
    if (word.size() > kLongestWord)
        return !m_personalWords.contains(word);
    const auto known = m_verdicts.constFind(word);
    if (known != m_verdicts.constEnd())
        return *known;
    const bool wrong = !m_personalWords.contains(word) && !dictionaryAccepts(word);
    // Every word read is kept; a letter has a few thousand, a huge body scrolled through
    // from end to end many more: then the verdicts start again.
    if (m_verdicts.size() >= kMaxVerdicts)
        m_verdicts.clear();
    m_verdicts.insert(word, wrong);
    return wrong;
}

QList<WordSpan> SpellChecker::misspelt(QStringView text, int from, int to) const {
    QList<WordSpan> wrong;
    if (!isActive())
        return wrong;
    for (const WordSpan& span : SpellWords::toCheck(text, from, to))
        if (isMisspelt(text.sliced(span.start, span.length).toString()))
            wrong.append(span);
    return wrong;
}

QStringList SpellChecker::suggestions(const QString& word) const {
    QStringList found;
    const std::optional<std::string> bytes = isReady() ? encoded(word) : std::nullopt;
    if (!bytes)
        return found;
    for (const std::string& s : m_hunspell->suggest(*bytes)) {
        found.append(m_utf8 ? QString::fromStdString(s) : QString::fromLatin1(s));
        if (found.size() == kMaxSuggestions)
            break;
    }
    return found;
}

bool SpellChecker::addToDictionary(const QString& word) {
    if (word.isEmpty() || m_personalWords.contains(word))
        return true;
    // The list as it is now, with what another copy of the program may have added since it
    // was read, then ours. A list that cannot be read whole is left as it is.
    QString problem;
    QStringList words = readWordList(wordListFile(), &problem);
    if (!problem.isEmpty()) {
        emit writeFailed(QStringLiteral("No se pudo agregar «%1» a «%2»: %3.")
                             .arg(word, QDir::toNativeSeparators(wordListFile()), problem));
        return false;
    }
    const QSet<QString> listed(words.cbegin(), words.cend());
    for (const QString& known : std::as_const(m_personalWords))
        if (!listed.contains(known))
            words.append(known);
    if (!listed.contains(word))
        words.append(word);
    try {
        QDir().mkpath(m_userFolder);
        SafeWrite::writeFile(wordListFile(), (words.join(QLatin1Char('\n')) + u'\n').toUtf8());
    } catch (const AppError& error) {
        emit writeFailed(error.message());
        return false;
    }
    m_personalWords.insert(word);
    if (const std::optional<std::string> bytes = isReady() ? encoded(word) : std::nullopt)
        m_hunspell->add(*bytes);
    m_verdicts.clear();
    emit changed();
    return true;
}

void SpellChecker::ignore(const QString& word) {
    m_ignored.insert(word);
    emit changed();
}
