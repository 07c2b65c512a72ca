#include <gtest/gtest.h>

#include <QSet>
#include <vector>

#include "model/propedit/kboPropertyEditors.h"
#include "model/propedit/kboPropertyList.h"

namespace {

// Every registered class and every class its properties hold or refer to.
std::vector<const kbo::ClassInfo*> ClassesReached() {
  std::vector<const kbo::ClassInfo*> classes = kbo::RegisteredClasses();
  QSet<const kbo::ClassInfo*> seen(classes.begin(), classes.end());
  for (size_t i = 0; i < classes.size(); ++i)
    for (const kbo::PropPtr& p : classes[i]->Properties())
      if (const kbo::ClassInfo* held = p->PropClass(); held && !seen.contains(held)) {
        seen.insert(held);
        classes.push_back(held);
      }
  return classes;
}

// The editor is chosen by the type a property publishes: colours are plain
// integers in C++, so each colour property must name its type.
TEST(PropertyTypes, EveryColourPropertyGetsTheColourEditor) {
  int colours = 0;
  for (const kbo::ClassInfo* cls : ClassesReached())
    for (const kbo::PropPtr& p : cls->Properties()) {
      if (!p->Name.endsWith(QLatin1String("Color")) || p->Kind == kbo::TypeKind::Method || p->IsEvent)
        continue;
      ++colours;
      const kbo::ClassInfo* editor = kboPropertyEditorClass(*cls, *p);
      EXPECT_TRUE(editor && editor->InheritsFrom(TkboColorProperty::StaticClassInfo()))
          << cls->Name().toStdString() << "." << p->Name.toStdString() << " publishes "
          << p->Type().toStdString();
    }
  EXPECT_GT(colours, 20);
}

TEST(PropertyTypes, EveryPublishedTypeHasAnEditor) {
  QSet<QString> without;
  for (const kbo::ClassInfo* cls : ClassesReached())
    for (const kbo::PropPtr& p : cls->Properties()) {
      // Events of the method kind have no row; a hidden property is meant
      // to have none.
      if (p->Kind == kbo::TypeKind::Method) continue;
      if (!kboPropertyEditorClass(*cls, *p)) without << cls->Name() + u'.' + p->Name + u':' + p->Type();
    }
  EXPECT_TRUE(without.isEmpty()) << QStringList(without.begin(), without.end()).join(u' ').toStdString();
}

}  // namespace
