/*
 * Counts the figures of a term and shows them on four tabbed pages. The constructor runs the count
 * first, then describes each page as two lists of SFigura, which Pagina and Grupo turn into
 * labels. Each label carries its control number as object name, and GetValor later uses that to
 * find it and read back the displayed text.
 */
#include "reportsui/DlgEstatistSh.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// A figure of a page: its label, its control number and its value.
struct SFigura {
    // UTF-8 text that is not owned here; the literals used in this code last as long as the
    // program.
    const char* rotulo;
    // Becomes the label's object name. Numbers repeat between pages, 178 for instance, so one
    // identifies a figure only within its page.
    int id;
    int valor;
};

// Figures that were not counted show nothing rather than zeros.
QGroupBox* Grupo(QWidget* pagina, const QString& titulo, const std::vector<SFigura>& figuras, bool contadas) {
    auto* grupo = new QGroupBox(titulo, pagina);
    auto* campos = new QFormLayout(grupo);
    for (const SFigura& f : figuras) {
        auto* valor = new QLabel(contadas ? QString::number(f.valor) : QString(), grupo);
        valor->setObjectName(QString::number(f.id));
        valor->setMinimumWidth(60);
        // The labels contain accented letters and ª, so they are decoded explicitly as UTF-8.
        campos->addRow(QString::fromUtf8(f.rotulo), valor);
    }
    return grupo;
}

QWidget* Pagina(QTabWidget* paginas, int id, const QString& nome, const std::vector<SFigura>& dados,
                const std::vector<SFigura>& resultados, bool contadas) {
    auto* pagina = new QWidget(paginas);
    pagina->setObjectName(QString::number(id));
    auto* layout = new QHBoxLayout(pagina);
    // Equal stretch gives both groups the same share of the width, and the top alignment keeps the
    // one with fewer rows from being stretched.
    layout->addWidget(Grupo(pagina, QStringLiteral("Dados"), dados, contadas), 1, Qt::AlignTop);
    layout->addWidget(Grupo(pagina, QStringLiteral("Resultados"), resultados, contadas), 1, Qt::AlignTop);
    paginas->addTab(pagina, nome);
    return pagina;
}

// The choice figures of "Dados" (179, 180, 182) and "Resultados" (184, 185, 186).
std::vector<SFigura> Escolhas(const int (&valores)[3], bool resultados) {
    const int ids[2][3] = {{179, 180, 182}, {184, 185, 186}};
    const char* rotulos[3] = {"Tempos 1ª escolha:", "Tempos 2ª escolha:", "Tempos 3ª escolha:"};
    std::vector<SFigura> f;
    for (int k = 0; k < 3; ++k)
        f.push_back({rotulos[k], ids[resultados][k], valores[k]});
    return f;
}

// Joins the parts in the order given, which becomes the order of the rows in the group.
std::vector<SFigura> Junta(std::initializer_list<std::vector<SFigura>> partes) {
    std::vector<SFigura> todas;
    for (const auto& p : partes)
        todas.insert(todas.end(), p.begin(), p.end());
    return todas;
}

} // namespace

CDlgEstatistSh::CDlgEstatistSh(TabHora* tab, const QString& titulo, QWidget* parent)
    : QDialog(parent), m_pPaginas(new QTabWidget(this)), m_pNota(new QLabel(this)) {
    setWindowTitle(titulo);
    // Must run before the pages are built, because they copy the values into label texts. When it
    // returns false the labels stay blank.
    const bool contadas = m_Figuras.Conta(tab);
    const SEstatisticasGrupo& t = m_Figuras.turmas;
    const SEstatisticasGrupo& d = m_Figuras.docentes;
    const SEstatisticasGrupo& g = m_Figuras.disciplinas;
    const SEstatisticasGrupo& s = m_Figuras.salas;
    // The order of these calls fixes the page index that GetValor takes: 0 classes, 1 teachers, 2
    // subjects, 3 rooms.
    Pagina(m_pPaginas, 228, QStringLiteral("Turmas"),
           Junta({{{"Tempos Livres:", 178, t.livres}},
                  Escolhas(t.escolha, false),
                  {{"Turmas:", 175, t.registos}, {"Aulas:", 177, t.aulas}}}),
           Junta({{{"Furos:", 171, t.furos},
                   {"Aulas Colocadas:", 176, t.colocadas},
                   {"Tempos Ocupados:", 183, t.ocupados}},
                  Escolhas(t.escolhaOcupada, true)}),
           contadas);
    Pagina(m_pPaginas, 227, QStringLiteral("Docentes"),
           Junta({{{"Tempos Livres:", 178, d.livres}},
                  Escolhas(d.escolha, false),
                  {{"Docentes:", 175, d.registos}, {"Aulas:", 177, d.aulas}}}),
           Junta({{{"Furos:", 171, d.furos},
                   {"Dias de Aulas:", 174, d.dias},
                   {"Aulas Colocadas:", 176, d.colocadas},
                   {"Tempos Ocupados:", 183, d.ocupados}},
                  Escolhas(d.escolhaOcupada, true)}),
           contadas);
    Pagina(m_pPaginas, 230, QStringLiteral("Disciplinas"),
           Junta({{{"Tempos Livres:", 178, g.livres}},
                  Escolhas(g.escolha, false),
                  {{"Disciplinas:", 177, g.registos}}}),
           Junta({{{"Tempos Ocupados:", 183, g.ocupados}}, Escolhas(g.escolhaOcupada, true)}), contadas);
    // Rooms have no choice figures, so the lists are passed directly without Junta.
    Pagina(
        m_pPaginas, 226, QStringLiteral("Salas"),
        {{"Tempos Livres:", 178, s.livres}, {"Salas:", 175, s.registos}, {"Duração Aulas:", 177, s.duracao}},
        {{"Tempos por Colocar:", 176, s.porColocar}, {"Tempos Ocupados:", 183, s.ocupados}}, contadas);
    // What was left out of the count, or why nothing was counted.
    m_pNota->setObjectName(QStringLiteral("nota"));
    m_pNota->setWordWrap(true);
    m_pNota->setText(m_Figuras.Nota());
    // An empty note is hidden so that it takes no room under the pages.
    m_pNota->setVisible(!m_pNota->text().isEmpty());
    // One button, which closes the sheet.
    auto* botoes = new QDialogButtonBox(this);
    // The button has the reject role, but its signal is connected to accept, so pressing it ends
    // the dialog as accepted.
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::RejectRole)->setDefault(true);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPaginas);
    layout->addWidget(m_pNota);
    layout->addWidget(botoes);
}

// The search stays inside one page because the numbers repeat. A page out of range or an unknown
// number gives an empty text, and so does a figure that was not counted.
QString CDlgEstatistSh::GetValor(int pagina, int id) const {
    const QWidget* p = m_pPaginas->widget(pagina);
    const auto* valor = p ? p->findChild<QLabel*>(QString::number(id)) : nullptr;
    return valor ? valor->text() : QString();
}
