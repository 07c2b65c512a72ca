// The forms library of scripts: its names, forms built and shown modally by
// scripts with their events fired as a user would, and the errors that keep
// a script from breaking the program.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "model/controls/kboForms.h"
#include "model/controls/kboStdCtrls.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "platform/graphics/kboPicture.h"
#include "tests/exception_message.h"
#include "tests/model/scriptforms/zq_forms_fixture.h"

namespace {

TEST_F(ZqFormsLib, ConstantsAndEnumerations) {
  const struct {
    const char* Name;
    int Value;
  } cases[] = {
      {"mrOk", 1},         {"mrYesToAll", 10},    {"crDefault", 0},     {"crSize", -22},
      {"crSizeAll", -22},  {"crHandPoint", -21},  {"bsSizeToolWin", 5}, {"VK_RBUTTON", 2},
      {"VK_NUMPAD9", 105}, {"VK_F12", 123},       {"VK_NUMLOCK", 144},  {"VK_SCROLL", 145},
      {"taCenter", 2},     {"akLeft", 1},         {"akTop", 2},         {"akBottom", 8},
      {"ssCtrl", 4},       {"ssDouble", 64},      {"biHelp", 8},        {"alClient", 5},
      {"mbMiddle", 2},     {"csDropDownList", 2}, {"wsMaximized", 2},   {"poDesktopCenter", 5},
      {"caFree", 2},       {"clRed", 0xFF},  // the graphics library comes first
  };
  for (const auto& c : cases) EXPECT_EQ(S->Variables(QLatin1String(c.Name)).AsInteger(), c.Value) << c.Name;
  for (const char* unknown : {"VK_LBUTTON", "alCustom", "wsFullScreen"})
    EXPECT_EQ(S->Find(QLatin1String(unknown)), nullptr) << unknown;
  EXPECT_EQ(S->Variables(QStringLiteral("Application")).AsInt64() != 0, true);
  // The combo and list boxes' own published ItemIndex is found before their
  // ancestors' handler.
  for (const char* cls : {"TComboBox", "TListBox"}) {
    auto* p = kbo::As<TzqPropertyHelper>(S->FindClass(QLatin1String(cls))->Find(QStringLiteral("ItemIndex")));
    ASSERT_TRUE(p) << cls;
    EXPECT_TRUE(p->IsPublished) << cls;
  }
}

// A form with an edit, a check box, a memo and a button that closes it; the
// user (the dialog service) ticks the box and presses the button.
TEST_F(ZqFormsLib, AFormShownModallyWithItsEvents) {
  bool fontSeen = false;
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    const auto memos = dialog.findChildren<QPlainTextEdit*>();
    fontSeen = memos.size() == 1 && memos[0]->font().family() == QStringLiteral("Courier New") &&
               memos[0]->font().bold();
    dialog.findChild<QCheckBox*>()->click();
    dialog.findChild<QPushButton*>()->click();
    // The button's modal result closed the form.
    return dialog.isVisible() ? -1 : mrCancel;
  };
  EXPECT_EQ(Pascal("var F: TForm; B: TButton; E: TEdit; C: TCheckBox; M: TMemo;\n"
                   "procedure Pressed(Sender: TObject); begin Print('pressed ' + E.Text) end;\n"
                   "procedure Ticked(Sender: TObject); begin Print('ticked') end;\n"
                   "procedure Shown(Sender: TObject); begin Print('shown') end;\n"
                   "begin F := TForm.Create(nil); F.Caption := 'Ask'; F.SetBounds(10, 10, 300, 200);"
                   " F.OnShow := 'Shown';\n"
                   " E := TEdit.Create(F); E.Parent := F; E.Text := 'hello';\n"
                   " C := TCheckBox.Create(F); C.Parent := F; C.Caption := 'Sure'; C.OnClick := 'Ticked';\n"
                   " M := TMemo.Create(F); M.Parent := F; M.Lines.Add('one'); M.Lines.Add('two');"
                   " M.Font.Name := 'Courier New'; M.Font.Style := fsBold;\n"
                   " B := TButton.Create(F); B.Parent := F; B.Caption := 'OK'; B.ModalResult := mrOk;"
                   " B.OnClick := 'Pressed';\n"
                   " Print(F.ShowModal); Print(C.Checked); Print(M.Lines.Count); Print(F.Width);"
                   " Print(B.Parent = F); F.Free end."),
            (QStringList{"ticked", "pressed hello", "1", "True", "2", "300", "True"}));
  EXPECT_TRUE(fontSeen);
}

// A press with Shift arrives as ssShift + ssLeft (9); Escape asks
// OnCloseQuery, which refuses once.
TEST_F(ZqFormsLib, CloseQueryAndMouseEvents) {
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    QWidget* box = dialog.findChild<QListWidget*>();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), box->mapToGlobal(QPointF(3, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(box, &press);
    dialog.reject();  // refused by OnCloseQuery the first time
    dialog.reject();
    return mrCancel;
  };
  EXPECT_EQ(
      Pascal("var F: TForm; L: TListBox; Asked: Integer;\n"
             "procedure Down(Sender: TObject; Button: TMouseButton; Shift: Integer; X, Y: Integer);"
             " begin Print(IntToStr(Button) + ' ' + IntToStr(Shift) + ' ' + IntToStr(X) + ',' + IntToStr(Y))"
             " end;\n"
             "procedure Query(Sender: TObject; var CanClose: Boolean);"
             " begin Asked := Asked + 1; CanClose := Asked > 1; Print('asked') end;\n"
             "begin F := TForm.Create(nil); L := TListBox.Create(F); L.Parent := F; L.OnMouseDown := 'Down';"
             " F.OnCloseQuery := 'Query'; Print(F.ShowModal); F.Free end."),
      (QStringList{"0 9 3,4", "asked", "asked", "2"}));
}

TEST_F(ZqFormsLib, ListsAndIndexes) {
  EXPECT_EQ(Pascal("var F: TForm; L: TListBox; C: TComboBox; begin F := TForm.Create(nil);"
                   " L := TListBox.Create(F); L.Parent := F; L.Items.Add('a'); L.Items.Add('b');"
                   " L.MultiSelect := True; L.Selected[0] := True; L.Selected[1] := True; Print(L.SelCount);"
                   " L.ItemIndex := 1; Print(L.ItemIndex); Print(L.Selected[1]);"
                   " C := TComboBox.Create(F); C.Parent := F; C.Items.CommaText := 'x,y,z'; C.ItemIndex := 2;"
                   " Print(C.Text); C.ItemIndex := -1; Print(C.ItemIndex); F.Free end."),
            (QStringList{"2", "1", "True", "z", "-1"}));
}

// What a script can't do to a control is a script error that try ... except
// catches; the program goes on.
TEST_F(ZqFormsLib, MisuseIsAScriptError) {
  const struct {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"Print(L.Selected[2]);", "List index out of bounds (2)"},
      {"L.Selected[-1] := True;", "List index out of bounds (-1)"},
      {"L.ItemIndex := 5;", "List index out of bounds (5)"},
      {"C.ItemIndex := 3;", "List index out of bounds (3)"},
      {"G.Parent := G;", "A control cannot be its own parent"},
      {"H.Parent := G; G.Parent := H;", "A control cannot be the parent of its parent"},
      {"H.Parent := G; L.Parent := H; G.Parent := L;", "A control cannot be the parent of its parent"},
      {"V := TStringList.Create; try G.Parent := V finally V.Free end;",
       "Object of class TStringList is not a TWinControl"},
      {"F.Canvas.Rectangle(0, 0, 5, 5);", "The canvas has no drawing surface"},
      {"L.SetFocus;", "Cannot focus a disabled or invisible window"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        Pascal(QStringLiteral("var F: TForm; G, H: TGroupBox; L: TListBox; C: TComboBox; V: Variant; begin"
                              " F := TForm.Create(nil); G := TGroupBox.Create(F); H := TGroupBox.Create(F);"
                              " L := TListBox.Create(F); L.Items.CommaText := 'a,b';"
                              " C := TComboBox.Create(F); C.Items.CommaText := 'a,b,c';"
                              " try %1 except Print(ExceptionMessage) end; F.Free; Print('alive') end.")
                   .arg(QLatin1String(c.Body))),
        (QStringList{QLatin1String(c.Message), "alive"}))
        << c.Body;
}

// A form closed with caFree ends once the close is over; its handle then
// names nothing, and using it is a script error.
TEST_F(ZqFormsLib, AFormFreedOnCloseLeavesAnInvalidHandle) {
  EXPECT_EQ(
      Pascal("var F: TForm; B: TButton;\n"
             "procedure Closing(Sender: TObject; var Action: TCloseAction); begin Action := caFree end;\n"
             "begin F := TForm.Create(nil); B := TButton.Create(F); B.Parent := F; F.OnClose := 'Closing';"
             " F.Show; Print(F.Visible); F.Close; Print(F.Visible); Application.ProcessMessages;\n"
             " try F.Caption := 'x' except Print(ExceptionMessage) end;\n"
             " try B.Caption := 'x' except Print(ExceptionMessage) end; Print('alive') end."),
      (QStringList{"True", "False", "Invalid object reference", "Invalid object reference", "alive"}));
  EXPECT_TRUE(
      QApplication::topLevelWidgets().isEmpty() ||
      std::ranges::none_of(QApplication::topLevelWidgets(), [](QWidget* w) { return w->isVisible(); }));
}

// OnPaint draws on the form's canvas, which has a surface only then.
TEST_F(ZqFormsLib, AFormPaintsThroughItsCanvas) {
  QRgb painted = 0;
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    painted = dialog.grab().toImage().pixel(5, 5);
    return mrOk;
  };
  EXPECT_EQ(Pascal("var F: TForm;\n"
                   "procedure Paint(Sender: TObject); begin F.Canvas.Brush.Color := clRed;"
                   " F.Canvas.Rectangle(0, 0, 20, 20) end;\n"
                   "begin F := TForm.Create(nil); F.SetBounds(0, 0, 50, 50); F.OnPaint := 'Paint';"
                   " Print(F.ShowModal); F.Free end."),
            QStringList{"1"});
  EXPECT_EQ(painted & 0xFFFFFF, 0xFF0000u);
}

// A script draws a bitmap into a picture view's picture and sets a memo's
// font, through the objects' published properties.
TEST_F(ZqFormsLib, ReportObjectsTakeFontsAndPictures) {
  Owned<TkboPictureView> picture(kbo::Create<TkboPictureView>(nullptr));
  Owned<TkboMemoView> memo(kbo::Create<TkboMemoView>(nullptr));
  S->AddClass(TkboPictureView::StaticClassInfo(), QStringLiteral("TComponent"));
  S->AddClass(TkboMemoView::StaticClassInfo(), QStringLiteral("TComponent"));
  S->AddObject(QStringLiteral("Pic"), picture.get());
  S->AddObject(QStringLiteral("Memo"), memo.get());
  EXPECT_EQ(
      Pascal("var B: TBitmap; begin B := TBitmap.Create; B.Width := 4; B.Height := 3;"
             " B.Canvas.Pixels[1, 1] := clRed; Pic.Picture.Assign(B); B.Free; Print(Pic.Picture.Width);"
             " Memo.Font.Name := 'Courier New'; Memo.Font.Size := 14; Memo.Font.Style := fsBold + fsItalic;"
             " Memo.Font.Color := clBlue end."),
      QStringList{"4"});
  ASSERT_TRUE(picture->Picture()->Graphic());
  EXPECT_EQ(picture->Picture()->Bitmap()->Canvas()->GetPixel(1, 1), clRed);
  EXPECT_EQ(memo->Font()->Name(), QStringLiteral("Courier New"));
  EXPECT_EQ(memo->Font()->Size(), 14);
  EXPECT_EQ(memo->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(memo->Font()->Color(), clBlue);
}

// Freed on closing while shown modally: the form ends after its modal run,
// not inside the click that closed it.
TEST_F(ZqFormsLib, AModalFormFreedOnCloseEndsAfterItsRun) {
  Dialogs.OnShowModal = [](QDialog& dialog) {
    dialog.findChild<QPushButton*>()->click();
    return mrCancel;
  };
  EXPECT_EQ(
      Pascal(
          "var F: TForm; B: TButton;\n"
          "procedure Closing(Sender: TObject; var Action: TCloseAction); begin Action := caFree end;\n"
          "begin F := TForm.Create(nil); B := TButton.Create(F); B.Parent := F; B.ModalResult := mrYes;"
          " F.OnClose := 'Closing'; Print(F.ShowModal); Print(F.ModalResult); Application.ProcessMessages;\n"
          " try Print(F.ModalResult) except Print(ExceptionMessage) end end."),
      (QStringList{"6", "6", "Invalid object reference"}));
}

TEST_F(ZqFormsLib, ApplicationObject) {
  EXPECT_EQ(Pascal("begin Print(Application.ExeName); Application.ProcessMessages end."),
            QStringList{QCoreApplication::applicationFilePath()});
}

}  // namespace

// A control a script frees from its own event: the event that runs it
// returns into a control whose memory is still there, and the widget, which
// outlives it until Qt is done with it, routes nothing more to it.
TEST_F(ZqFormsLib, AControlFreedFromItsOwnEventRunsOn) {
  const auto click = [](QWidget& box) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(3, 4), box.mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&box, &event);
    }
  };
  for (const char* event : {"OnMouseDown", "OnMouseUp", "OnClick", "OnDblClick"}) {
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      const QPointer<QWidget> box = dialog.findChild<QListWidget*>();
      // Twice: the second finds no control to call.
      for (int i = 0; i < 2 && box; ++i) {
        click(*box);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 4), box->mapToGlobal(QPointF(3, 4)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &twice);
        click(*box);
      }
      return mrCancel;
    };
    const bool mouse = QByteArray(event).startsWith("OnMouse");
    EXPECT_EQ(
        Pascal(QStringLiteral(
                   "var F: TForm; L: TListBox; Calls: Integer;\n"
                   "procedure Mouse(Sender: TObject; Button: TMouseButton; Shift: Integer; X, Y: Integer);"
                   " begin Calls := Calls + 1; Sender.Free end;\n"
                   "procedure Notify(Sender: TObject); begin Calls := Calls + 1; Sender.Free end;\n"
                   "begin F := TForm.Create(nil); L := TListBox.Create(F); L.Parent := F; L.%1 := '%2';"
                   " F.ShowModal; Print(Calls); F.Free end.")
                   .arg(QLatin1String(event), QLatin1String(mouse ? "Mouse" : "Notify"))),
        QStringList{"1"})
        << event;
  }
}
