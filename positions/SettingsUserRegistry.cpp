// The user's settings store on Windows: the per-user registry key
// HKEY_CURRENT_USER\Software\VELDORAN, each position a 10-byte REG_BINARY value under its
// form's keys ("Telegrama\CartaDocumentoCA" holds "RemitenteT_izq"). Read and written through
// the registry's own calls: QSettings would write the bytes as text.

#include "documents/AppError.h"
#include "positions/SettingsBackend.h"

#include <windows.h>

namespace {

// Relative to HKEY_CURRENT_USER; every key read, created or deleted here lies below it.
const wchar_t kRoot[] = L"Software\\VELDORAN";

std::wstring wide(const QString& text) {
    return text.toStdWString();
}

// The key that holds the value at `key` ("Telegrama/CartaDocumentoCA/RemitenteT_izq"), below
// the root, and the value's name.
std::pair<std::wstring, std::wstring> split(const QString& key) {
    // With "Telegrama/CartaDocumentoCA/RemitenteT_izq" the folder becomes
    // "Software\VELDORAN\Telegrama\CartaDocumentoCA" and the name "RemitenteT_izq"; a key without
    // '/' gives -1 here, so the folder is the root and mid(0) keeps the whole key as the name.
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    QString folder = QString::fromWCharArray(kRoot);
    if (slash > 0)
        folder += QLatin1Char('\\') + key.left(slash).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return {wide(folder), wide(key.mid(slash + 1))};
}

QString systemMessage(LONG code) {
    wchar_t* text = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER has the system allocate the text, which LocalFree releases;
    // when no text comes back the code number is shown instead.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message = text ? QString::fromWCharArray(text).trimmed() : QString();
    LocalFree(text);
    return message.isEmpty() ? QStringLiteral("error %1").arg(code) : message;
}

class RegistrySettings : public SettingsBackend {
public:
    QString location() const override {
        return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromWCharArray(kRoot);
    }
    QString unusable() const override { return QString(); }
    QVariant value(const QString& key) const override;
    void write(const QList<Change>& changes) override;
};

QVariant RegistrySettings::value(const QString& key) const {
    const auto [folder, name] = split(key);
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only learns the size; the second fills a buffer of that
    // size, and a failure of either reads as no value.
    if (RegGetValueW(HKEY_CURRENT_USER, folder.c_str(), name.c_str(), RRF_RT_ANY, &type, nullptr,
                     &size) != ERROR_SUCCESS)
        return QVariant();
    QByteArray bytes(qsizetype(size), '\0');
    if (RegGetValueW(HKEY_CURRENT_USER, folder.c_str(), name.c_str(), RRF_RT_ANY, &type,
                     bytes.data(), &size) != ERROR_SUCCESS)
        return QVariant();
    // The second call reports in `size` how many bytes it actually wrote, so the array is cut to
    // that.
    bytes.truncate(qsizetype(size));
    if (type != REG_BINARY)
        return QVariant(QStringLiteral("(un valor de otro tipo)"));
    return bytes;
}

// Changes go to the registry one at a time in list order, so a later change to the same key
// overrides an earlier one, as SettingsStore::value showed them while pending.
void RegistrySettings::write(const QList<Change>& changes) {
    for (const Change& change : changes) {
        LONG result = ERROR_SUCCESS;
        if (change.value.isValid()) {
            const auto [folder, name] = split(change.key);
            HKEY handle = nullptr;
            // Creates every missing key along the path, opened only for setting values.
            result = RegCreateKeyExW(HKEY_CURRENT_USER, folder.c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, &handle, nullptr);
            if (result == ERROR_SUCCESS) {
                const QByteArray bytes = change.value.toByteArray();
                result = RegSetValueExW(handle, name.c_str(), 0, REG_BINARY,
                                        reinterpret_cast<const BYTE*>(bytes.constData()),
                                        DWORD(bytes.size()));
                RegCloseKey(handle);
            }
        } else {
            // A removed key: the value of that name and the key of that path, with all below.
            const auto [folder, name] = split(change.key);
            // A removed path may name a value or a key, so both are deleted: the value of that
            // name in its folder and the key of the whole path.
            const LONG value = RegDeleteKeyValueW(HKEY_CURRENT_USER, folder.c_str(), name.c_str());
            const std::wstring whole =
                wide(QString::fromWCharArray(kRoot) + QLatin1Char('\\') +
                     QString(change.key).replace(QLatin1Char('/'), QLatin1Char('\\')));
            // RegDeleteTreeW empties the key of its subkeys and values but leaves the key, so
            // RegDeleteKeyW follows only when the tree went.
            const LONG tree = RegDeleteTreeW(HKEY_CURRENT_USER, whole.c_str()); // what is below
            const LONG key =
                tree == ERROR_SUCCESS ? RegDeleteKeyW(HKEY_CURRENT_USER, whole.c_str()) : tree;
            const auto gone = [](LONG code) {
                return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND;
            };
            // Not found counts as gone: deleting "Telegrama", with no value of that name under the
            // root, still succeeds once its key is removed; the value's error is reported before
            // the key's.
            result = !gone(value) ? value : !gone(key) ? key : ERROR_SUCCESS;
        }
        if (result != ERROR_SUCCESS)
            throw AppError(QStringLiteral("No se pudieron guardar las posiciones en «%1»: %2.")
                               .arg(location(), systemMessage(result)));
    }
}

} // namespace

// On Windows the user's store is this registry backend, whose unusable() is always empty, so
// requireReadable never refuses it.
std::unique_ptr<SettingsBackend> SettingsBackend::user() {
    return std::make_unique<RegistrySettings>();
}
