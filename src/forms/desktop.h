#pragma once
#include <QString>
#include <QUrl>
#include <functional>

namespace olvex {

// Web addresses, mail addresses and files are handed to the programs the desktop
// associates with them (xdg-open). Everything goes through one replaceable opener, so that
// tests see what would be opened instead of starting a browser.
using DesktopOpener = std::function<bool(const QUrl& url)>;

// Installs an opener (an empty one restores the desktop's) and returns the previous one.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// Opens a web page in the user's browser. Only http and https addresses are opened; an
// address written without a scheme ("www.parafia.pl") is taken as http. Answers false,
// starting nothing, for anything else (another scheme, a local path, no host) or when
// the desktop has no program for it.
bool BrowseURL(const QString& address);

// The address as BrowseURL would open it; an invalid URL when it would open nothing.
QUrl WebAddressUrl(const QString& address);

// Starts a new message to the address in the user's mail program: "mailto:" and the
// address with blanks removed at both ends. The address is percent-encoded, so that
// nothing typed into it can add headers or a body to the message. False when nothing
// could be started.
bool SendMail(const QString& address);

// The mailto address SendMail opens.
QUrl MailtoUrl(const QString& address);

// Opens a local file with its associated program, at the place in it the fragment names
// (an anchor of a page) when one is given; false when that failed.
bool OpenLocalFile(const QString& path, const QString& fragment = {});
// OpenLocalFile that tells the user, naming the file, when no program opened it.
bool OpenLocalFileOrSay(const QString& path, const QString& fragment = {});

}  // namespace olvex
