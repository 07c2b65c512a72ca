// Following the hyperlink of a clicked view: addresses go to the desktop,
// anchors and page numbers to the preview, detail reports and pages into
// tabs of their own. What a file names is not trusted: addresses that are no
// web or mail address, and mail addresses that may say more than their
// recipients and the standard header fields, wait for the user's consent; a
// detail template loads only from the report's folder, after the user
// agrees. Return on such a question answers No.
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

#include "model/bases/kboCustomPreview.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboPreparedItems.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboUrlOpener.h"
#include "platform/values/kboSysUtils.h"

namespace {

bool UserAgrees(const char* question, const QString& subject) {
  return kboConfirmMsg(Format(kboResources().Get(QLatin1String(question)), {Variant(subject)}),
                       MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// Value as a web or mail address to open: as it stands when it is a strict
// one, percent-encoded where it holds characters an address may not (spaces,
// quotes); empty for anything else.
QString WebOrMailAddress(const QString& value) {
  const auto isWebOrMail = [](const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
  };
  if (isWebOrMail(QUrl(value, QUrl::StrictMode))) return value;
  const QUrl tolerant(value, QUrl::TolerantMode);
  return isWebOrMail(tolerant) ? tolerant.toString(QUrl::FullyEncoded) : QString();
}

// Whether the mail address Address may say more than its recipients and the
// standard header fields: mail programs have attached the files that fields
// such as "attach" name, and they take a link apart in ways of their own
// (some split fields at ";" too, some decode the recipients before they look
// for the "?"). So a mail link passes only when this check takes all of it
// apart itself.
bool MailLinkSaysMore(const QString& address) {
  const QUrl url(address);
  if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return false;
  if (url.hasFragment() || !url.authority().isEmpty()) return true;
  const auto decoded = [](const QString& encoded) { return QUrl::fromPercentEncoding(encoded.toUtf8()); };
  // Recipients, decoded, hold nothing that starts or splits fields, nor a
  // "%" (encoded twice): those of the path and those of the recipient
  // fields alike.
  static const QRegularExpression headerPart(QStringLiteral("[?#&;%]"));
  if (decoded(url.path(QUrl::FullyEncoded)).contains(headerPart)) return true;
  static const QStringList recipients{QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc")};
  static const QStringList others{QStringLiteral("subject"), QStringLiteral("body")};
  // Fields split at the "&" and ";" of the encoded text, so that one encoded
  // in a value stays in it.
  static const QRegularExpression separator(QStringLiteral("[&;]"));
  const QStringList fields = url.query(QUrl::FullyEncoded).split(separator, Qt::SkipEmptyParts);
  return std::any_of(fields.begin(), fields.end(), [&](const QString& field) {
    const QString name = decoded(field.section(u'=', 0, 0));
    if (recipients.contains(name, Qt::CaseInsensitive))
      return decoded(field.section(u'=', 1)).contains(headerPart);
    return !others.contains(name, Qt::CaseInsensitive);
  });
}

// Whether the real path Real lies inside Folder, with its links resolved.
bool LiesInside(const QString& real, const QString& folder) {
  const QString base = QFileInfo(folder).canonicalFilePath();
  return !real.isEmpty() && !base.isEmpty() && real.startsWith(base + QLatin1Char('/'));
}

}  // namespace

void TkboPreviewPages::FollowHyperlink(TkboView* view, TkboCustomPreview* preview) {
  TkboHyperlink* link = view->Hyperlink();
  const QString& value = link->Value();
  switch (link->Kind()) {
    case hkURL:
      if (!value.isEmpty()) OpenURL(value);
      break;
    case hkAnchor: {
      const TkboXMLItem* anchor = value.isEmpty() ? nullptr : FindAnchor(value);
      int page = 0, top = 0;
      if (anchor && preview && kbo::ReadIntProp(anchor, "page", page) && kbo::ReadIntProp(anchor, "top", top))
        preview->SetPosition(page + 1, top);
      break;
    }
    case hkPageNumber: {
      // A value that is no whole number leads nowhere.
      int32_t page = 0;
      if (preview && TryStrToInt(value, page)) preview->SetPageNo(page);
      break;
    }
    case hkDetailReport:
    case hkDetailPage:
      if (!preview) break;
      if (preview->HasTab(value))
        preview->SwitchToTab(value);
      else if (link->Kind() == hkDetailReport)
        OpenDetailReport(link, preview);
      else
        OpenDetailPage(link, preview);
      FLastObjectOver.reset();
      break;
    case hkCustom:
      break;  // the report's click events handle it
  }
}

void TkboPreviewPages::OpenURL(const QString& value) {
  const QString address = WebOrMailAddress(value);
  if (!address.isEmpty() && !MailLinkSaysMore(address))
    UrlOpeners().OpenUrl(address);
  else if (UserAgrees("clOpenLink", value))
    UrlOpeners().OpenUrl(address.isEmpty() ? value : address);
}

QString TkboPreviewPages::DetailTemplatePath(const QString& name) const {
  if (name.isEmpty()) return QString();
  // Without a file, the report template's folder stands in.
  QString folder = FFileFolder;
  if (folder.isEmpty() && Report() && !Report()->FileName().isEmpty())
    folder = QFileInfo(Report()->FileName()).absolutePath();
  const QString path = folder.isEmpty() || QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
  // A missing file asks nothing: it does not load.
  if (!QFileInfo::exists(path)) return QString();
  // The user is shown, and the report loads, the file the links lead to.
  const QString real = QFileInfo(path).canonicalFilePath();
  if (QDir::isAbsolutePath(name) || !LiesInside(real, folder)) {
    kboErrorMsg(Format(kboResources().Get(QStringLiteral("clDetailNotLoaded")), {Variant(real)}));
    return QString();
  }
  // Loading runs the template's script.
  return UserAgrees("clLoadDetailReport", real) ? real : QString();
}

void TkboPreviewPages::OpenDetailReport(TkboHyperlink* link, TkboCustomPreview* control) {
  // Loading and preparing let events run, which may close the preview.
  const QPointer<TkboCustomPreview> preview(control);
  TkboReport* report = Report();
  kbo::Owned<TkboReport> detail = report->CreateDetailReport();
  // The host's loader goes first.
  bool loaded =
      report->OnLoadDetailTemplate && report->OnLoadDetailTemplate(detail.get(), link->DetailReport(), link);
  if (!loaded) {
    const QString path = DetailTemplatePath(link->DetailReport());
    loaded = !path.isEmpty() && detail->LoadFromFile(path, false);
  }
  if (!loaded) return;
  link->AssignVariables(*detail->Variables());
  // The link's view may go with what the run does.
  const QString value = link->Value(), caption = link->TabCaption();
  // A run that failed has told why; it shows nothing.
  if (!detail->PrepareReport(true) || !preview) return;
  TkboReport* shown = detail.get();
  preview->AddPreviewTab(shown, value, caption, true, QString(), std::move(detail), nullptr);
}

void TkboPreviewPages::OpenDetailPage(TkboHyperlink* link, TkboCustomPreview* control) {
  const QPointer<TkboCustomPreview> preview(control);
  TkboReport* report = Report();
  // A name that is not a page's leads nowhere.
  auto* page =
      link->DetailPage().isEmpty() ? nullptr : kbo::As<TkboPage>(report->FindObject(link->DetailPage()));
  if (!page) return;
  link->AssignVariables(*report->Variables());
  // The report's script may free the link's view while the page prepares.
  const QString value = link->Value(), caption = link->TabCaption(), detailPage = link->DetailPage();
  // The page is prepared into a store of its own, which the new tab keeps;
  // the report's previous store stays with the tab that shows it.
  kbo::Owned<TkboCustomPreviewPages> store = kboCreatePreviewPages(report);
  TkboCustomPreviewPages* previous = report->PreviewPages();
  report->SetPreviewPages(store.get());
  report->SetPreview(nullptr);
  kbo::ScopeGuard restore([&] {
    report->SetPreviewPages(previous);
    report->SetPreview(preview);
  });
  report->PreparePage(page);
  restore.Dismiss();
  if (!preview) return;
  preview->AddPreviewTab(report, value, caption, true, detailPage, nullptr, std::move(store));
}
