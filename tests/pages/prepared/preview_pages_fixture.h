// A report with the real store of prepared pages and the test engine, and a
// template page with a header band holding two memos, written into the
// store through the engine's protocol.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPreviewPages.h"
#include "tests/model/test_doubles.h"

class PreviewPagesTest : public ::testing::Test {
 protected:
  PreviewPagesTest()
      : FEngineClass(std::exchange(kboEngineClass, [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
          return kbo::Owned<TkboCustomEngine>(kbo::Create<TTestEngine>(r));
        })) {}
  ~PreviewPagesTest() override {
    TObject::Free(report);
    kboEngineClass = FEngineClass;
  }
  void SetUp() override {
    report = kbo::Create<TTestReport>(nullptr);
    pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
    ASSERT_NE(pages, nullptr);
    engine = static_cast<TTestEngine*>(report->Engine());
    page = Make<TkboReportPage>(report, QStringLiteral("Page1"));
    header = Make<TkboPageHeader>(page, QStringLiteral("Header1"));
    header->SetBounds(0, 0, 700, 40);
    memo1 = Make<TkboMemoView>(header, QStringLiteral("Memo1"));
    memo1->SetBounds(10, 5, 100, 20);
    memo1->SetText(QStringLiteral("One"));
    memo2 = Make<TkboMemoView>(header, QStringLiteral("Memo2"));
    memo2->SetBounds(200, 5, 100, 20);
    // Bands take the page's width, as in a run.
    page->AlignChildren();
  }

  template <class T>
  static T* Make(TkboComponent* parent, const QString& name) {
    T* obj = kbo::Create<T>(parent);
    obj->SetName(name);
    return obj;
  }
  // Starts a run with the template page as its source page.
  void StartRun() {
    pages->Clear();
    pages->Initialize();
    pages->AddSourcePage(page);
    pages->BeginPass();
  }
  // A page of the template holding the header as it stands now.
  void AddHeaderPage() {
    pages->AddPage(page);
    pages->AddObject(header);
  }
  // The full attribute text of an object and its descendants, one line each.
  static std::string Texts(TkboComponent* obj) {
    TkboXMLSerializer serializer(nullptr);
    std::string texts = serializer.WriteComponentStr(obj).toStdString() + '\n';
    for (TkboComponent* child : obj->Objects()) texts += Texts(child);
    return texts;
  }
  // Item names of the root's child Name, or of page item Page with "page".
  QStringList ItemNames(const TkboXMLItem* item) const {
    QStringList names;
    for (int i = 0; i < item->Count(); ++i) names << QString::fromUtf8(item->Items(i)->Name());
    return names;
  }
  TkboXMLItem* RootChild(const QByteArray& name) const { return pages->XMLDoc()->Root()->FindItem(name); }
  TkboXMLItem* PageItem(int index) const { return pages->PagesItem()->Items(index); }
  TkboOutline* Outline() const { return static_cast<TkboOutline*>(pages->Outline()); }

  TTestReport* report = nullptr;
  TkboPreviewPages* pages = nullptr;
  TTestEngine* engine = nullptr;
  TkboReportPage* page = nullptr;
  TkboBand* header = nullptr;
  TkboMemoView* memo1 = nullptr;
  TkboMemoView* memo2 = nullptr;

 private:
  TkboEngineClass FEngineClass;
};
