#include "desktop.h"

#include <QDesktopServices>
#include <utility>

#include "core/msg/messages.h"

namespace olvex {

namespace {

DesktopOpener& openerSlot()
{
    static DesktopOpener opener;
    return opener;
}

bool open(const QUrl& url)
{
    const DesktopOpener& opener = openerSlot();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

}  // namespace

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    return std::exchange(openerSlot(), std::move(opener));
}

QUrl WebAddressUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    // "parafia.pl:8080" parses as a scheme with dots; no real scheme has them.
    if (url.scheme().isEmpty() || url.scheme().contains(QLatin1Char('.'))) {
        // Typed without a scheme, as people write addresses: a web address. A path is not.
        if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('.')) ||
            text.startsWith(QLatin1Char('~')) || text.startsWith(QLatin1Char('\\')))
            return {};
        url = QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

bool BrowseURL(const QString& address)
{
    const QUrl url = WebAddressUrl(address);
    if (!url.isValid())
        return false;
    return open(url);
}

QUrl MailtoUrl(const QString& address)
{
    // Everything but the at sign is encoded: "?", "&" and line breaks stay part of the address.
    const QByteArray encoded = QUrl::toPercentEncoding(address.trimmed(), "@");
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(encoded), QUrl::StrictMode);
}

bool SendMail(const QString& address)
{
    return open(MailtoUrl(address));
}

bool OpenLocalFile(const QString& path, const QString& fragment)
{
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return open(url);
}

bool OpenLocalFileOrSay(const QString& path, const QString& fragment)
{
    if (OpenLocalFile(path, fragment))
        return true;
    ShowError(QStringLiteral("Nie udało się otworzyć pliku programem skojarzonym z jego typem.\n Plik: ") + path +
              QStringLiteral("."));
    return false;
}

}  // namespace olvex
