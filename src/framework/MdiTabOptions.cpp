/*
 * Loads and stores the tab options as integers in the user settings. Load and Save both walk the
 * one list in ForEach, so an option is read and written under the same key.
 */
#include "framework/MdiTabOptions.h"

#include "platform/OrvoSettings.h"

#include <utility>

namespace {

// Options is deduced as const from Save and as non-const from Load, so one list serves both.
template <class Options, class F> void ForEach(Options& o, F&& f) {
    f("ShowMDITabs", o.ShowMDITabs);
    f("TabsOnTop", o.TabsOnTop);
    f("ActiveTabCloseButton", o.ActiveTabCloseButton);
    f("TabsStyle", o.TabsStyle);
    f("TabsAutoColor", o.TabsAutoColor);
    f("MDITabsIcons", o.MDITabsIcons);
    f("MDITabsDocMenu", o.MDITabsDocMenu);
    f("DragMDITabs", o.DragMDITabs);
    f("MDITabsContextMenu", o.MDITabsContextMenu);
    f("MDITabsBorderSize", o.MDITabsBorderSize);
    f("DisableMDIChildRedraw", o.DisableMDIChildRedraw);
    f("FlatFrame", o.FlatFrame);
    f("CustomTooltips", o.CustomTooltips);
}

QString Chave(const char* nome) {
    return QStringLiteral("Settings/") + QLatin1String(nome);
}

} // namespace

void MdiTabOptions::Load() {
    ForEach(*this, [](const char* nome, int& valor) {
        bool ok = false;
        const int lido = COrvoSettings::UserValue(Chave(nome), valor).toInt(&ok);
        // Stored text that is no integer, such as "abc", leaves ok false and the member keeps its
        // value.
        if (ok)
            valor = lido;
    });
}

void MdiTabOptions::Save() const {
    ForEach(*this,
            [](const char* nome, const int& valor) { COrvoSettings::SetUserValue(Chave(nome), valor); });
}
