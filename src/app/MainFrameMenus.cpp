// The menus of the main window: the main menu (no child window, or a run window active) and the
// menus of the child windows, swapped on the menu bar as the active child changes. Every popup
// is filled again each time it opens, from its fixed items and the run-time items of the
// current state (a term or a week, weeks or none, networked or not), so that it holds each item
// at most once.
#include "app/MainFrame.h"

#include "framework/CommandTable.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoDoc.h"
#include "framework/OrvoView.h"
#include "model/Epoca.h"
#include "session/Link.h"
#include "store/TabHora.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// An item of a popup: a command, a separator (0) or a submenu (by key).
struct SItem {
    // The id is read only when submenu is null, so a submenu entry may carry 0 without being taken
    // for a separator.
    int id;
    const char* submenu = nullptr;
};

// Each popup carries its own recipe in two properties: kConteudo lists its fixed items, whole
// numbers for commands and separators and strings for submenu keys, and kTipo names the run-time
// part that PreenchePopup adds.
const char* kConteudo = "orvoConteudo";
const char* kTipo = "orvoTipo";

// PreencheEpoca inserts its items before the third action, so the first two entries here decide
// where they land.
const std::vector<SItem> kEpoca = {{32834}, {32819}, {32820}, {0}, {32771}, {0}, {57665}};
const std::vector<SItem> kOtimizacao = {{32927}, {32962}, {0}, {32940}, {32945}, {32944}, {32943}};
const std::vector<SItem> kHorario = {{32810}, {32808}, {32809}, {32921}, {0}, {0, "preferencias"}};
const std::vector<SItem> kTabela = {{32799}, {32800}, {32801}, {32802}, {33026},
                                    {32803}, {32804}, {33105}, {32805}};
const std::vector<SItem> kAtribuicao = {{33006}, {32951}, {32957}, {33005}, {0}, {32807}, {32806}};
const std::vector<SItem> kRelatorio = {{32930}, {32929}, {32932}, {32975}, {0},     {32797}, {32963},
                                       {32969}, {32948}, {32772}, {32798}, {32780}, {33020}, {32964}};
const std::vector<SItem> kFerramentas = {{0, "imprimir"}, {0, "exportar"}, {0}, {33003}, {33034}, {0},
                                         {32966},         {32968}};
const std::vector<SItem> kJanela = {{57650}, {57652}, {0}, {32947}, {32961}};
const std::vector<SItem> kJanelaFilho = {{57650}, {57652}, {33196}, {0}, {32947}, {32961}};
const std::vector<SItem> kAjuda = {{32817}, {0}, {57664}};

// The child windows' popups: timetables and overview grids (131), table forms (130), assignment
// windows (132) and report lists (288).
const std::vector<SItem> kHorarioDoc = {{32810}, {32808}, {32809}, {32921}, {0}, {32946}, {32794}, {32813}};
const std::vector<SItem> kEdicaoDoc = {{33037}, {0}, {32778}, {32776}, {32784}, {32777},
                                       {32922}, {0}, {32812}, {32918}, {32919}, {32920},
                                       {32985}, {0}, {32782}, {32783}, {32781}, {32971}};
const std::vector<SItem> kTabelaForm = {{0, "abrirTabela"}, {32838}, {32837}, {0}, {32813}};
const std::vector<SItem> kEdicaoForm = {{57634}, {57635}, {57637}, {0}, {33018}};
const std::vector<SItem> kRegisto = {{32840}, {32836}, {0}, {32847}, {32846}, {32845}, {32848}};
const std::vector<SItem> kAtribuicaoForm = {{0, "abrirAtribuicao"}, {32787}, {0}, {32813}};
const std::vector<SItem> kEdicaoAtrib = {{33018}, {0}, {57634}, {57635}, {57637}};
const std::vector<SItem> kRelatorioLista = {{32935}, {0}, {32790}, {32791}};
const std::vector<SItem> kHorarioLista = {{32810}, {32808}, {32809}, {32921}};

} // namespace

QMenu* CMainFrame::NovoPopup(int menuId, const QString& title) {
    auto* popup = new QMenu(title, this);
    // The size is read before the popup is added, so names count from 0: the first popup of menu
    // 128 is Menu128_0.
    popup->setObjectName(QStringLiteral("Menu%1_%2").arg(menuId).arg(m_Menus[menuId].size()));
    popup->setToolTipsVisible(true);
    // The popup is refilled before updateActions runs, so that the items just added also show
    // their current state.
    connect(popup, &QMenu::aboutToShow, this, [this, popup] {
        PreenchePopup(popup);
        updateActions();
    });
    // Once the menu has gone (its command run), the active window takes the keys again.
    connect(popup, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, &CMainFrame::DevolveFocoJanela); });
    m_Menus[menuId] << popup;
    return popup;
}

// Runs from a zero timer set when a popup hides, so control has returned to the event loop and the
// tests below can see a dialog or another menu that is open by then.
void CMainFrame::DevolveFocoJanela() {
    // A dialog the command opened keeps its focus; so does a control of the window itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QApplication::activeWindow() != this)
        return;
    COrvoChildFrame* frame = ActiveChildFrame();
    COrvoView* view = frame ? frame->GetView() : nullptr;
    // A view that accepts no focus is left alone, since giving it the focus would have no use.
    if (!view || view->focusPolicy() == Qt::NoFocus)
        return;
    const QWidget* foco = QApplication::focusWidget();
    if (foco && frame->isAncestorOf(foco))
        return;
    view->setFocus(Qt::OtherFocusReason);
}

QMenu* CMainFrame::Submenu(const QString& key, const QString& title,
                           const std::vector<std::pair<int, QString>>& itens) {
    // There is one submenu per key: a second call with the same key returns the first menu and
    // ignores the title and items passed.
    auto it = m_Submenus.find(key);
    if (it != m_Submenus.end())
        return it->second;
    auto* sub = new QMenu(title, this);
    sub->setObjectName(QStringLiteral("Submenu_") + key);
    for (const auto& [id, texto] : itens) {
        if (texto.isEmpty()) {
            sub->addAction(m_Registry.Action(id));
        } else {
            // Another item of the same command, with the submenu's own text.
            const QString chave = key + QLatin1Char('/') + QString::number(id);
            // Changing the text of the shared action would change it in every menu, so an item
            // with its own text gets an alias. It is kept under submenu and command, such as
            // "imprimirTurmas/32824", and made once.
            QAction*& alias = m_Aliases[chave];
            if (!alias)
                alias = m_Registry.Alias(id, texto);
            sub->addAction(alias);
        }
    }
    connect(sub, &QMenu::aboutToShow, this, &CMainFrame::updateActions);
    m_Submenus[key] = sub;
    return sub;
}

// The submenus have to exist before the popups are filled at the end of this method. PreenchePopup
// looks them up by key with the map's [] operator, which would store a null for an unknown key,
// and Submenu would later return that null instead of building the menu.
void CMainFrame::CriaMenus() {
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    const QString epoca = QStringLiteral("É&poca");
    const QString calendario = QStringLiteral("&Calendário");
    Submenu(QStringLiteral("preferencias"), QStringLiteral("C&opiar preferências"),
            {{32991, {}}, {32992, {}}, {32993, {}}, {32994, {}}});
    Submenu(QStringLiteral("imprimirTurmas"), QStringLiteral("Turmas..."), {{32824, epoca}, {33185, {}}});
    Submenu(QStringLiteral("imprimirDocentes"), QStringLiteral("Docentes..."), {{32823, epoca}, {33186, {}}});
    Submenu(QStringLiteral("imprimirSalas"), QStringLiteral("Salas..."), {{32822, epoca}, {33187, {}}});
    Submenu(QStringLiteral("exportarTurmas"), QStringLiteral("&Turmas..."), {{32980, {}}, {33188, {}}});
    Submenu(QStringLiteral("exportarDocentes"), QStringLiteral("&Docentes..."), {{32981, {}}, {33190, {}}});
    Submenu(QStringLiteral("exportarSalas"), QStringLiteral("&Salas..."), {{32982, {}}, {33192, {}}});
    Submenu(QStringLiteral("siges"), QStringLiteral("Exportar para SiGES-DIGI&TALIS"),
            {{33154, {}}, {33155, {}}});
    Submenu(QStringLiteral("nonio"), QStringLiteral("Exportar para a plataforma N&ONIO"),
            {{33193, epoca}, {33194, calendario}});
    Submenu(QStringLiteral("abrirTabela"), QStringLiteral("&Abrir"),
            {{32799, {}},
             {32800, {}},
             {32801, {}},
             {32802, {}},
             {33026, {}},
             {32803, {}},
             {32804, {}},
             {33105, {}},
             {32805, {}}});
    Submenu(QStringLiteral("abrirAtribuicao"), QStringLiteral("&Abrir"),
            {{33006, {}}, {32951, {}}, {32957, {}}, {33005, {}}, {32807, {}}, {32806, {}}});
    // The print and export popups are filled as they open.
    for (const char* chave : {"imprimir", "exportar"}) {
        auto* sub =
            new QMenu(QString::fromUtf8(qstrcmp(chave, "imprimir") == 0 ? "&Imprimir" : "&Exportar"), this);
        sub->setObjectName(QStringLiteral("Submenu_") + QLatin1String(chave));
        // These two carry only a type and no item list; PreenchePopup hands them to their own
        // fillers before it would read one.
        sub->setProperty(kTipo, QString::fromLatin1(chave));
        connect(sub, &QMenu::aboutToShow, this, [this, sub] {
            PreenchePopup(sub);
            updateActions();
        });
        m_Submenus[QString::fromLatin1(chave)] = sub;
    }

    struct SPopup {
        int menu;
        const char* titulo;
        const char* tipo;
        const std::vector<SItem>* itens;
    };
    // The order of the rows is the order on the menu bar, and the first row of each menu is the
    // popup that InsereItemMenu and PreencheMenuEditor change. A type that PreenchePopup does not
    // know, such as the empty one, adds no run-time items.
    const SPopup popups[] = {
        {128, "É&poca", "epoca", &kEpoca},
        {128, "&Otimização", "otimizacao", &kOtimizacao},
        {128, "&Horário", "", &kHorario},
        {128, "&Tabela", "", &kTabela},
        {128, "&Atribuição", "", &kAtribuicao},
        {128, "&Relatório", "", &kRelatorio},
        {128, "&Ferramentas", "ferramentas", &kFerramentas},
        {128, "&Janela", "", &kJanela},
        {128, "Aj&uda", "ajuda", &kAjuda},
        {131, "&Horário", "", &kHorarioDoc},
        {131, "&Edição", "", &kEdicaoDoc},
        {131, "&Opções", "", nullptr},
        {131, "&Relatório", "", &kRelatorio},
        {131, "&Janela", "", &kJanelaFilho},
        {131, "Aj&uda", "ajuda", &kAjuda},
        {130, "&Tabela", "", &kTabelaForm},
        {130, "&Edição", "", &kEdicaoForm},
        {130, "&Registo", "", &kRegisto},
        {130, "&Janela", "", &kJanelaFilho},
        {130, "Aj&uda", "ajuda", &kAjuda},
        {132, "&Atribuição", "", &kAtribuicaoForm},
        {132, "&Edição", "", &kEdicaoAtrib},
        {132, "&Registo", "", &kRegisto},
        {132, "&Janela", "", &kJanelaFilho},
        {132, "Aj&uda", "ajuda", &kAjuda},
        {288, "&Relatório", "", &kRelatorioLista},
        {288, "&Horário", "", &kHorarioLista},
        {288, "&Janela", "", &kJanelaFilho},
        {288, "Aj&uda", "ajuda", &kAjuda},
    };
    for (const SPopup& p : popups) {
        QMenu* popup = NovoPopup(p.menu, QString::fromUtf8(p.titulo));
        popup->setProperty(kTipo, QString::fromLatin1(p.tipo));
        QList<QVariant> itens;
        // A null table, as for "&Opções", leaves the popup with an empty list.
        if (p.itens)
            for (const SItem& item : *p.itens)
                itens << (item.submenu ? QVariant(QString::fromLatin1(item.submenu)) : QVariant(item.id));
        popup->setProperty(kConteudo, itens);
        // Filled once now as well, so the items are present before the popup is first opened.
        PreenchePopup(popup);
    }
    // The multi-user main menu (306) is the same menu; its term items follow the state too.
    m_Menus[306] = m_Menus[128];
    MudaMenuBar(128);
}

QList<QMenu*> CMainFrame::Menus(int menuId) const {
    // The lookup uses find because [] would add an entry for an unknown id; such an id gives an
    // empty list.
    const auto it = m_Menus.find(menuId);
    return it == m_Menus.end() ? QList<QMenu*>() : it->second;
}

QMenu* CMainFrame::Popup(const QString& title) const {
    // Only the menus now on the bar are searched, since titles such as "&Janela" occur in several
    // sets. The title must match exactly, with its ampersand.
    for (QMenu* popup : Menus(m_nMenuBar))
        if (popup->title() == title)
            return popup;
    return nullptr;
}

void CMainFrame::MudaMenuBar(int menuId) {
    if (m_nMenuBar == menuId)
        return;
    m_nMenuBar = menuId;
    // Clearing the bar only takes the popups off it: they are children of the main window and
    // serve again when their menu returns.
    menuBar()->clear();
    for (QMenu* popup : Menus(menuId))
        menuBar()->addMenu(popup);
}

void CMainFrame::OnActiveChildChanged() {
    COrvoChildFrame* frame = ActiveChildFrame();
    // A run window keeps the main menu.
    const int menu = frame && frame->GetMenuId() != 128 ? frame->GetMenuId() : 128;
    MudaMenuBar(menu);
    // The link to the previous document is cut first, or its changes would go on refreshing the
    // commands after another window became active.
    disconnect(m_LigacaoModificado);
    if (COrvoDoc* doc = frame && frame->GetView() ? frame->GetView()->GetDocument() : nullptr)
        m_LigacaoModificado = connect(doc, &COrvoDoc::modifiedChanged, this, &CMainFrame::updateActions);
    updateActions();
}

void CMainFrame::InsereEditar(int menuId) {
    InsereItemMenu(menuId, 1, ID_EDITAR);
}

// Changes the stored list of the menu's first popup, not just its actions, so the item survives
// the refill at each opening. An id already in the list is not added again.
void CMainFrame::InsereItemMenu(int menuId, int posicao, int id) {
    const QList<QMenu*> popups = Menus(menuId);
    if (popups.isEmpty())
        return;
    QMenu* primeiro = popups.front();
    QList<QVariant> itens = primeiro->property(kConteudo).toList();
    for (const QVariant& v : itens)
        if (v.typeId() == QMetaType::Int && v.toInt() == id)
            return;
    // A position past the end is cut back to the end: 9 in a list of 4 items appends the new one.
    itens.insert(std::min<qsizetype>(posicao, itens.size()), id);
    primeiro->setProperty(kConteudo, itens);
    PreenchePopup(primeiro);
}

void CMainFrame::PreencheMenuEditor() {
    const QList<QMenu*> popups = Menus(132);
    if (popups.isEmpty())
        return;
    // Made afresh for each editor: the calendar commands follow the current term.
    QList<QVariant> itens;
    for (const SItem& item : kAtribuicaoForm)
        itens << (item.submenu ? QVariant(QString::fromLatin1(item.submenu)) : QVariant(item.id));
    // The editor's items follow the first entry. Without weeks the result is abrirAtribuicao,
    // ID_EDITAR, separator, 33150, 33010, 33016, separator, 32787, separator, 32813; with weeks,
    // 115, 116 and 472 come after 33016.
    QList<QVariant> editor = {ID_EDITAR, 0, 33150, 33010, 33016};
    if (TemSemanas())
        editor << 115 << 116 << 472;
    editor << 0;
    for (qsizetype i = 0; i < editor.size(); ++i)
        itens.insert(std::min<qsizetype>(1 + i, itens.size()), editor.at(i));
    QMenu* primeiro = popups.front();
    // The whole list is replaced, so opening a second editor does not pile up items, and anything
    // inserted earlier by InsereItemMenu is dropped.
    primeiro->setProperty(kConteudo, itens);
    PreenchePopup(primeiro);
}

bool CMainFrame::TemSemanas() const {
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    // True for an open term that is not itself a week and has at least one week. The print, export
    // and NONIO entries change their form by this answer.
    return epoca && !epoca->IsSemana() && !epoca->GetSemanas().empty();
}

void CMainFrame::PreenchePopup(QMenu* popup) {
    const QString tipo = popup->property(kTipo).toString();
    if (tipo == QLatin1String("imprimir")) {
        PreencheImprimir(popup);
        return;
    }
    if (tipo == QLatin1String("exportar")) {
        PreencheExportar(popup);
        return;
    }
    // Without this the items would double at each opening. QMenu deletes the separators it made
    // itself, while the registry's actions, which it does not own, are only taken out.
    popup->clear();
    for (const QVariant& v : popup->property(kConteudo).toList()) {
        // The string test has to come first: a submenu key turned into a number gives 0 and would
        // pass for a separator.
        if (v.typeId() == QMetaType::QString) {
            if (QMenu* sub = m_Submenus[v.toString()])
                popup->addMenu(sub);
        } else if (v.toInt() == 0) {
            popup->addSeparator();
        } else {
            popup->addAction(m_Registry.Action(v.toInt()));
        }
    }
    // The run-time part comes after the fixed items because PreencheEpoca and PreencheAjuda find
    // their place by counting the actions already there.
    if (tipo == QLatin1String("epoca"))
        PreencheEpoca(popup);
    else if (tipo == QLatin1String("otimizacao"))
        PreencheOtimizacao(popup);
    else if (tipo == QLatin1String("ferramentas"))
        PreencheFerramentas(popup);
    else if (tipo == QLatin1String("ajuda"))
        PreencheAjuda(popup);
}

void CMainFrame::PreencheEpoca(QMenu* popup) {
    // The term items stand right after "&Gravar", for a term only (not a week).
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    if (!epoca || epoca->IsSemana())
        return;
    const QList<QAction*> actuais = popup->actions();
    // With the plain list the third action is 32820, so the new items go between 32819 and 32820.
    // Each is inserted before that same action, which keeps them in the order of the loop; a null
    // antes appends them.
    QAction* antes = actuais.size() > 2 ? actuais.at(2) : nullptr;
    for (int id : {ID_EPOCA_GRAVARCOMO, ID_EPOCA_COPIAR, ID_EPOCA_JUNTAR, ID_EPOCA_CONSOLIDAR})
        popup->insertAction(antes, m_Registry.Action(id));
}

void CMainFrame::PreencheOtimizacao(QMenu* popup) {
    // The fixed items end without a separator, so one is added to set the search commands apart.
    popup->addSeparator();
    for (int id : {ID_TABU_SEARCH, ID_NEW_SA, ID_HILL_CLIMBING})
        popup->addAction(m_Registry.Action(id));
}

void CMainFrame::PreencheFerramentas(QMenu* popup) {
    for (int id : {33041, 33042, 111, 113})
        popup->addAction(m_Registry.Action(id));
    popup->addMenu(m_Submenus[QStringLiteral("siges")]);
    popup->addAction(m_Registry.Action(121));
    // With weeks the NONIO export is a submenu offering the term or the calendar; without them the
    // term export 33193 stands directly in the menu.
    if (TemSemanas())
        popup->addMenu(m_Submenus[QStringLiteral("nonio")]);
    else
        popup->addAction(m_Registry.Action(33193));
    popup->addAction(m_Registry.Action(33033));
}

void CMainFrame::PreencheImprimir(QMenu* popup) {
    popup->clear();
    // With weeks each kind opens a submenu that pairs the term with the calendar; without them the
    // three term commands are listed directly.
    if (TemSemanas()) {
        for (const char* chave : {"imprimirTurmas", "imprimirDocentes", "imprimirSalas"})
            popup->addMenu(m_Submenus[QString::fromLatin1(chave)]);
    } else {
        for (int id : {32824, 32823, 32822})
            popup->addAction(m_Registry.Action(id));
    }
}

void CMainFrame::PreencheExportar(QMenu* popup) {
    popup->clear();
    if (TemSemanas()) {
        for (const char* chave : {"exportarTurmas", "exportarDocentes", "exportarSalas"})
            popup->addMenu(m_Submenus[QString::fromLatin1(chave)]);
    } else {
        // These ids differ from the 32980, 32981 and 32982 of the submenus, but LigaComandosMapas
        // gives both sets the same handlers.
        for (int id : {32999, 32998, 33001})
            popup->addAction(m_Registry.Action(id));
    }
}

void CMainFrame::PreencheAjuda(QMenu* popup) {
    // The item for users is added only on a networked link.
    if (!m_pLink || !m_pLink->IsNET())
        return;
    const QList<QAction*> actuais = popup->actions();
    // The fixed list is 32817, a separator and 57664, so the new item goes just above 57664; with
    // fewer actions it is appended.
    popup->insertAction(actuais.size() > 2 ? actuais.at(2) : nullptr, m_Registry.Action(ID_UTILIZADORES));
}
