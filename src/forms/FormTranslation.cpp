/*
 * Applies language-table rows to live objects: SetLanguage loads a table and runs TranslateForm on
 * each existing form, which passes each matching row to SetFormProperty; that picks the component
 * by the path's first segment, and SetComponentProperty resolves the rest through Qt properties,
 * descending into object-valued ones until it reaches a string or string-list property.
 * CurrentKeys and CurrentValues are read in parallel by index. Every failure throws, ending the
 * current form and any forms after it.
 */
#include "forms/FormTranslation.h"

#include "base/Format.h"
#include "forms/Components.h"
#include "uitext/LangUtils.h"

#include <QMetaProperty>

namespace {

// The path's first segment and what follows its first ".".
std::pair<QString, QString> SplitPath(const QString &path)
{
    // "Button2.Caption" gives {"Button2", "Caption"}; "Caption" gives {"Caption", ""}.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {path, QString()};
    return {path.left(dot), path.mid(dot + 1)};
}

QMetaProperty PropertyNamed(const QObject *object, const QString &name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Indexes run from the base classes' properties to the class's own, so the first
        // case-insensitive match wins.
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0)
            return property;
    }
    return {};
}

// The property a table name stands for: a property of that name, else the
// Qt property the name maps to.
QMetaProperty FindProperty(const QObject *object, const QString &name)
{
    QMetaProperty property = PropertyNamed(object, name);
    if (property.isValid())
        return property;
    QStringList qtNames;
    // On a component, "text" is tried before "title", so one with both gets its text set.
    if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        qtNames = IsForm(object) ? QStringList{QStringLiteral("windowTitle")}
                                 : QStringList{QStringLiteral("text"), QStringLiteral("title")};
    else if (name.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        qtNames = QStringList{QStringLiteral("toolTip")};
    for (const QString &qtName : qtNames) {
        property = PropertyNamed(object, qtName);
        if (property.isValid())
            return property;
    }
    return {};
}

[[noreturn]] void RaiseCantAssign(const QString &path)
{
    throw ELexivaneError(Format(QStringLiteral("Can't assign to \"%s\""), {path}));
}

bool IsObjectProperty(const QMetaProperty &property)
{
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

} // namespace

void SetLanguage(const QString &name)
{
    LoadLanguageTable(name, CurrentKeys(), CurrentValues());
    const QStringList &keys = CurrentKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Only the first Application.Title row counts.
        if (keys.at(i).compare(QLatin1String("Application.Title"), Qt::CaseInsensitive) == 0) {
            SetApplicationTitle(CurrentValues().value(i));
            break;
        }
    }
    const QList<QWidget *> forms = ExistingForms();
    for (QWidget *form : forms)
        TranslateForm(form);
}

void TranslateForm(QWidget *form)
{
    const QString prefix = ComponentPath(form) + QLatin1Char('.');
    const QStringList &keys = CurrentKeys();
    bool inRun = false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Rows before the run are skipped; the first non-matching row after it ends the loop, so a
        // form's rows must be contiguous and later matches are ignored.
        if (!keys.at(i).startsWith(prefix, Qt::CaseSensitive)) {
            if (inRun)
                return;
            continue;
        }
        inRun = true;
        SetFormProperty(form, keys.at(i).mid(prefix.size()), CurrentValues().value(i));
    }
}

void SetFormProperty(QWidget *form, const QString &path, const QString &value)
{
    const auto [first, rest] = SplitPath(path);
    const QList<QObject *> components = OwnedComponents(form);
    for (QObject *component : components) {
        // The first match in creation order wins. With a match and nothing after the name
        // ("Form2.Button2"), SetComponentProperty throws "Invalid property name".
        if (component->objectName().compare(first, Qt::CaseInsensitive) == 0) {
            SetComponentProperty(component, rest, value);
            return;
        }
    }
    // No component of that name: the whole path is the form's own, so "Caption" sets its
    // windowTitle.
    SetComponentProperty(form, path, value);
}

void SetComponentProperty(QObject *object, const QString &path, const QString &value)
{
    if (path.isEmpty())
        throw ELexivaneError(QStringLiteral("Invalid property name"));
    const auto [first, rest] = SplitPath(path);
    const QMetaProperty property = FindProperty(object, first);
    if (!property.isValid())
        throw ELexivaneError(Format(QStringLiteral("No such property \"%s\""), {path}));

    // Only QString and QStringList properties are set directly; anything else must be an object to
    // descend into.
    switch (property.metaType().id()) {
    case QMetaType::QString:
        if (!property.isWritable())
            RaiseCantAssign(path);
        property.write(object, value);
        return;
    case QMetaType::QStringList: {
        // The whole list is read, one item replaced and the list written back.
        QStringList strings = property.read(object).toStringList();
        SetStringsItem(strings, rest, value);
        if (!property.write(object, strings))
            RaiseCantAssign(path);
        return;
    }
    default:
        break;
    }
    if (IsObjectProperty(property)) {
        QObject *inner = property.read(object).value<QObject *>();
        if (!inner)
            RaiseCantAssign(path);
        // An empty rest here throws "Invalid property name".
        SetComponentProperty(inner, rest, value);
        return;
    }
    RaiseCantAssign(path);
}

void SetStringsItem(QStringList &strings, const QString &text, const QString &value)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        throw ELexivaneError(QStringLiteral("Invalid property name"));
    // "[2]" gives "2"; "[]" gives an empty string, which fails conversion below.
    const QString digits = text.mid(1, text.size() - 2);
    bool ok = false;
    const int index = digits.toInt(&ok);
    if (!ok)
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid integer value"), {digits}));
    // "[-1]" parses but fails here.
    if (index < 0 || index >= strings.size())
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
    strings[index] = value;
}

QString ComponentPath(const QObject *component)
{
    const QWidget *owner = OwnerForm(component);
    if (!owner)
        return component->objectName();
    // The owner is a form, whose own path is just its name, so a path has at most two segments:
    // "Form1.N1".
    return ComponentPath(owner) + QLatin1Char('.') + component->objectName();
}
