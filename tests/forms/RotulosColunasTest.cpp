// The question about another program's changes names each column by the label of the field that
// edits it: the store's table of labels held against the forms and pages the user reads them on.
#include "store/StoreFixture.h"
#include "support/FakeFramePrincipal.h"

#include "forms/CategView.h"
#include "forms/CursoView.h"
#include "forms/DiscTurma.h"
#include "forms/DisciplinaExView.h"
#include "forms/DocView.h"
#include "forms/EpocaView.h"
#include "forms/GrupoDocView.h"
#include "forms/SalaView.h"
#include "forms/TipoSalaView.h"
#include "forms/TurmaView.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optimui/OpcaoDocente.h"
#include "optimui/OpcaoTurma.h"
#include "optimui/ParOptDiscPage.h"
#include "optimui/ParOptDocPage.h"
#include "optimui/ParOptTurPage.h"
#include "store/RotulosColunas.h"
#include "termsetup/DesigPropSheet.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <set>

namespace {

// A label as the user reads it: no mnemonic, no colon.
QString Limpo(QString texto) {
    // Worked through, " &Sigla : " loses its ampersand here, is trimmed to "Sigla :", loses the
    // colon and ends as "Sigla". An ampersand is dropped wherever it stands in the text, not just
    // before the first letter.
    texto.remove(QLatin1Char('&'));
    texto = texto.trimmed();
    // The trim has to come first, or a space after the colon would hide it from this test. One
    // colon at the end goes; a colon inside the text stays, as it is part of what the user reads.
    if (texto.endsWith(QLatin1Char(':')))
        texto.chop(1);
    // The second trim takes off a space that stood before the colon, which would otherwise make
    // two equal labels compare as different.
    return texto.trimmed();
}

// The label whose buddy a widget is, or none.
QString RotuloAmigo(QWidget* raiz, QWidget* w) {
    // The search goes through the whole tree under raiz, so the label need not share a parent with
    // the widget. A buddy label without text is passed over and the search goes on. w must not be
    // null: buddy() gives null for a label without a buddy, so a null w would match the first such
    // label that has text.
    for (QLabel* l : raiz->findChildren<QLabel*>())
        if (l->buddy() == w && !Limpo(l->text()).isEmpty())
            return Limpo(l->text());
    return QString();
}

// The label beside a widget in its grid's row, or none.
QString RotuloDaLinha(QWidget* w) {
    // Looks only at the layout set on the parent widget itself. A field whose parent has another
    // kind of layout, or that has no parent, gives a null grid and so no label from here.
    auto* grelha = w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
    // The value -1 stands for both "no grid" and "not a direct item of this grid", so the one test
    // below covers the two cases.
    const int indice = grelha ? grelha->indexOf(w) : -1;
    if (indice < 0)
        return QString();
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    // The call fills in all four values, but the row and the column are enough to find the
    // neighbour; the two spans are there because the signature asks for them.
    grelha->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
    // A field at row 2, column 1 looks at cell (2, 0). One in column 0 has nothing on its left and
    // must not ask for column -1. The cell may be empty or hold a spacer or a nested layout
    // instead of a widget; the null checks and the cast on the next line turn each of these into
    // "no label".
    QLayoutItem* antes = coluna > 0 ? grelha->itemAtPosition(linha, coluna - 1) : nullptr;
    auto* rotulo = antes ? qobject_cast<QLabel*>(antes->widget()) : nullptr;
    return rotulo ? Limpo(rotulo->text()) : QString();
}

// The label of a field: the label whose buddy it is or that stands beside it, a button's own text,
// a list's header, the label of the row it is part of, the title of the group it fills alone.
QString RotuloDe(QWidget* raiz, QWidget* campo) {
    // The order of the steps in this method decides which text wins. The explicit buddy comes
    // before the neighbour in the grid, because a buddy is tied to this very field while a
    // neighbour is known only by its place. Both helpers report "none" as an empty string, which
    // sends the search on to the next step.
    for (const QString& r : {RotuloAmigo(raiz, campo), RotuloDaLinha(campo)})
        if (!r.isEmpty())
            return r;
    // Reached only when no label was found, so a check box with a label beside it takes that label
    // and not its own text. A button without text is not settled here and goes on to the steps for
    // its containers.
    if (auto* b = qobject_cast<QAbstractButton*>(campo); b && !Limpo(b->text()).isEmpty())
        return Limpo(b->text());
    // A list ends the search here, even if its header is empty, so the labels of its containers
    // are not tried. Column 0 of the header stands for the whole list.
    if (auto* t = qobject_cast<QTreeWidget*>(campo))
        return Limpo(t->headerItem()->text(0));
    // Climbs from the parent up to raiz, which is itself left out, and asks at each level for a
    // label whose buddy is the container. This serves a field built of several widgets, where the
    // label points at the outer one. The nearest labelled container wins.
    for (QWidget* w = campo->parentWidget(); w && w != raiz; w = w->parentWidget())
        if (const QString r = RotuloAmigo(raiz, w); !r.isEmpty())
            return r;
    // The group title is the last resort, and only the direct parent is looked at. Whether the
    // field really is alone in the group is not checked, so a second unlabelled field in the same
    // group would get the same title.
    if (auto* g = qobject_cast<QGroupBox*>(campo->parentWidget()))
        return Limpo(g->title());
    return QString();
}

// The field of a column on a form or page: its object id, or two ids for a pair of choices
// ("Flutuante / Fixa no fim da página"); no id: the page itself is the field (a list of names).
QString RotuloCampo(QWidget* raiz, const QString& ids) {
    // The texts are joined in the order of the ids, so "1020|1019" puts the text of 1020 first.
    // The order in the table below must therefore follow the order in the name the store gives the
    // column.
    QStringList rotulos;
    for (const QString& id : ids.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // An id is unique only within its form or page: 1001 is a field on many of them. raiz must
        // therefore be the page itself, since a search from the whole sheet would take the first
        // match on whichever page it stood.
        auto* campo = raiz->findChild<QWidget*>(id);
        // A missing field gives a marker with its id in place of the whole text, even if an
        // earlier id of the pair was found. The comparison then fails with the id in its message,
        // and no null pointer reaches RotuloDe.
        if (!campo)
            return QStringLiteral("<sem campo %1>").arg(id);
        rotulos << RotuloDe(raiz, campo);
    }
    return rotulos.join(QStringLiteral(" / "));
}

class RotulosColunasTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        tabHora = Abre();
        // A fatal failure in SetUp keeps the test body from running, so the forms are not built
        // without a current term.
        ASSERT_TRUE(tabHora->GetEpoca());
        main.tabHora = tabHora.get();
    }
    // Owns the term that main points to. It is declared before main because members are destroyed
    // in reverse order, so the pointer in main stays valid for as long as main exists.
    std::unique_ptr<TabHora> tabHora;
    FakeFramePrincipal main;
};

} // namespace

TEST_F(RotulosColunasTest, EveryColumnAQuestionNamesIsNamedAsItsFieldIsLabelled) {
    // The forms and pages, each built as the user opens it.
    std::vector<std::unique_ptr<QWidget>> janelas;
    // Takes ownership and hands the plain pointer back, so a window can be built inside a map's
    // initializer. The maps only borrow: the widgets live as long as janelas, and growth of the
    // vector moves the owners, not the widgets.
    const auto guarda = [&janelas](QWidget* w) {
        janelas.emplace_back(w);
        return w;
    };
    // The keys are table names and must match the tabela of the "forma" rows exactly, because that
    // is what those rows are looked up by.
    std::map<QString, QWidget*> formularios = {
        {QStringLiteral("Docentes"), guarda(new CDocView(&main))},
        {QStringLiteral("Salas"), guarda(new CSalaView(&main))},
        {QStringLiteral("Turmas"), guarda(new CTurmaView(&main))},
        {QStringLiteral("Disciplinas"), guarda(new CDisciplinaExView(&main))},
        {QStringLiteral("Categorias"), guarda(new CCategView(&main))},
        {QStringLiteral("TiposSala"), guarda(new CTipoSalaView(&main))},
        {QStringLiteral("Cursos"), guarda(new CCursoView(&main))},
        {QStringLiteral("GrupoDocentes"), guarda(new CGrupoDocView(&main))},
        {QStringLiteral("Epocas"), guarda(new CEpocaView(&main))},
        {QStringLiteral("AtribuicaoDisciplinas"), guarda(new CDiscTurma(&main, nullptr, nullptr))},
    };
    // The sheets of pages, each page by its title.
    auto* folha = static_cast<CDesigPropSheet*>(
        guarda(new CDesigPropSheet(QStringLiteral("Configurar ..."), nullptr, tabHora.get())));
    ParamOptimizacao param;
    std::map<QString, QWidget*> paginasEpoca;
    // The pages belong to the sheet's tab widget, so they are not passed to guarda, which would
    // delete them a second time. The key is the title as the tab shows it, accents included, and
    // must equal the pagina of the "epoca" rows.
    for (int i = 0; i < folha->GetTabs()->count(); ++i)
        paginasEpoca[folha->GetTabs()->tabText(i)] = folha->GetTabs()->widget(i);
    // The weights and the options have maps of their own because titles and ids recur: id 1010 on
    // a page titled "Turmas" is PesoTurmaFuros among the weights but NumTurmaMaxHorasDia among the
    // options.
    std::map<QString, QWidget*> pesos = {
        {QStringLiteral("Turmas"), guarda(new CParOptTurPage(&param))},
        {QStringLiteral("Docentes"), guarda(new CParOptDocPage(&param))},
        {QStringLiteral("Disciplinas"), guarda(new CParOptDiscPage(&param))},
    };
    std::map<QString, QWidget*> limites = {
        {QStringLiteral("Turmas"), guarda(new COpcaoTurma(&param, 6))},
        {QStringLiteral("Docentes"), guarda(new COpcaoDocente(&param, 6))},
    };

    // Where each column's field is: a record form (by its table) or a page (by its title), and
    // its id there.
    struct SCampo {
        const char* tabela;
        const char* coluna;
        // "forma", "epoca" (Época > Configurar), "pesos" (the weights), "limites" (the options).
        const char* onde;
        // Null for a record form, which is found by its table. The text is UTF-8, since titles
        // such as "Época" have accents, while the other columns of the row are plain ASCII and are
        // read as Latin-1.
        const char* pagina;
        const char* ids;
    };
    const SCampo campos[] = {
        {"Docentes", "Codigo", "forma", nullptr, "1001"},
        {"Docentes", "Categoria", "forma", nullptr, "1007"},
        {"Docentes", "IDGrupo", "forma", nullptr, "1008"},
        {"Docentes", "Nome", "forma", nullptr, "1002"},
        {"Docentes", "Grau_Academico", "forma", nullptr, "1005"},
        {"Docentes", "Numero_Horas_Contratadas", "forma", nullptr, "1003"},
        {"Docentes", "Creditos", "forma", nullptr, "1004"},
        {"Docentes", "Email", "forma", nullptr, "1010"},
        {"Docentes", "Epoca_Final", "forma", nullptr, "1009"},
        {"Salas", "Sigla", "forma", nullptr, "1001"},
        {"Salas", "Capacidade", "forma", nullptr, "1002"},
        {"Salas", "Tipo", "forma", nullptr, "1007"},
        {"Salas", "Codigo", "forma", nullptr, "1003"},
        {"Salas", "Epoca_Fim", "forma", nullptr, "1009"},
        {"Turmas", "Sigla", "forma", nullptr, "1001"},
        {"Turmas", "Titulo", "forma", nullptr, "1002"},
        {"Turmas", "Epoca_Fim", "forma", nullptr, "1008"},
        {"Disciplinas", "Sigla", "forma", nullptr, "1001"},
        {"Disciplinas", "Nome", "forma", nullptr, "1002"},
        {"Disciplinas", "Codigo", "forma", nullptr, "1003"},
        {"Disciplinas", "Aulas_Teoricas", "forma", nullptr, "1010"},
        {"Disciplinas", "Aulas_Praticas", "forma", nullptr, "1011"},
        {"Disciplinas", "Tipo_Sala_Teorica", "forma", nullptr, "1007"},
        {"Disciplinas", "Tipo_Sala_Pratica", "forma", nullptr, "1008"},
        {"Disciplinas", "Tipo_Sala_Teorica_Pratica", "forma", nullptr, "1015"},
        {"Disciplinas", "Tipo_Sala_Laboratorio", "forma", nullptr, "1016"},
        {"Disciplinas", "Tipo_Sala_Seminario", "forma", nullptr, "1009"},
        {"Disciplinas", "Tipo_Sala_Estagio", "forma", nullptr, "1021"},
        {"Disciplinas", "Tipo_Sala_Tutorial", "forma", nullptr, "1022"},
        {"Disciplinas", "Tipo_Sala_Campo", "forma", nullptr, "1023"},
        {"Disciplinas", "Epoca_Fim", "forma", nullptr, "1012"},
        {"Categorias", "Sigla", "forma", nullptr, "1001"},
        {"Categorias", "Descricao", "forma", nullptr, "1002"},
        {"TiposSala", "Sigla", "forma", nullptr, "1001"},
        {"TiposSala", "Descricao", "forma", nullptr, "1002"},
        {"Cursos", "Sigla", "forma", nullptr, "1001"},
        {"Cursos", "Designacao", "forma", nullptr, "1002"},
        {"Cursos", "CodigoXml", "forma", nullptr, "1003"},
        {"GrupoDocentes", "CodigoGrupo", "forma", nullptr, "1001"},
        {"GrupoDocentes", "Descricao", "forma", nullptr, "1002"},
        {"Epocas", "Sigla", "forma", nullptr, "1001"},
        {"Epocas", "Data_Inicio", "forma", nullptr, "1139"},
        {"AtribuicaoDisciplinas", "AlunosDivisao", "forma", nullptr, "1002"},
        {"AtribuicaoDisciplinas", "SalaPreferencial", "forma", nullptr, "1008"},
        {"AtribuicaoDisciplinas", "Opcao", "forma", nullptr, "1072"},
        {"Epocas", "Titulo", "epoca", "Época", "1001"},
        {"Epocas", "SubTitulo", "epoca", "Época", "1002"},
        {"Epocas", "Tempos_Hora", "epoca", "Época", "1003"},
        {"Epocas", "Duracao_Almoco", "epoca", "Época", "1004"},
        {"Epocas", "Inicio_Almoco", "epoca", "Época", "1078"},
        {"Epocas", "Fim_Almoco", "epoca", "Época", "1080"},
        {"Epocas", "Legenda_Turmas", "epoca", "Turmas", "1075"},
        {"Epocas", "Leg_Turmas_Fixa", "epoca", "Turmas", "1021|1022"},
        {"Epocas", "Leg_Turmas_Sigla_Disciplina", "epoca", "Turmas", "1072"},
        {"Epocas", "Leg_Turmas_Nome_Disciplina", "epoca", "Turmas", "1073"},
        {"Epocas", "Leg_Turmas_Codigo_Docentes", "epoca", "Turmas", "1077"},
        {"Epocas", "Leg_Turmas_Nome_Docente", "epoca", "Turmas", "1074"},
        {"Epocas", "Leg_Turmas_Director_Turma", "epoca", "Turmas", "1076"},
        {"Epocas", "Tempos_Nao_Lectivos_Turmas", "epoca", "Turmas", "1096"},
        {"Epocas", "Contabilizacao_Horas_Extra", "epoca", "Docentes", "1072"},
        {"Epocas", "Legenda_Docentes", "epoca", "Docentes", "1014"},
        {"Epocas", "Leg_Docentes_Fixa", "epoca", "Docentes", "1021|1022"},
        {"Epocas", "Leg_Docentes_Igual_Todos", "epoca", "Docentes", "1015"},
        {"Epocas", "Horas_Extraordinarias", "epoca", "Docentes", "1010"},
        {"Epocas", "Grau_Academico", "epoca", "Docentes", "1011"},
        {"Epocas", "Horas_Efectivas", "epoca", "Docentes", "1020|1019"},
        {"Epocas", "Tempos_Nao_Lectivos_Docentes", "epoca", "Docentes", "1096"},
        {"Epocas", "Inicio_Noite", "epoca", "Docentes", "1007"},
        {"Epocas", "Creditos_Noite", "epoca", "Docentes", "1001"},
        {"Epocas", "Salas_Sigla_Turma", "epoca", "Salas", "1082|1081"},
        {"Epocas", "Legenda_Salas", "epoca", "Salas", "1075"},
        {"Epocas", "Leg_Salas_Fixa", "epoca", "Salas", "1021|1022"},
        {"Epocas", "Leg_Salas_Codigo_Docente", "epoca", "Salas", "1072"},
        {"Epocas", "Leg_Salas_Nome_Docente", "epoca", "Salas", "1073"},
        {"Epocas", "Tempos_Nao_Lectivos_Salas", "epoca", "Salas", "1096"},
        {"Epocas", "Numero_Dias", "epoca", "Dias", ""},
        {"Epocas", "IndiceTabNomeDias", "epoca", "Dias", ""},
        {"Epocas", "Numero_Horas", "epoca", "Tempos", ""},
        {"Epocas", "IndiceTabNomeHoras", "epoca", "Tempos", ""},
        {"Epocas", "IndiceTabNomeHorasExtra", "epoca", "Horas Extra Aulas", ""},
        {"Cores", "CorHoras", "epoca", "Cores", "1042"},
        {"Cores", "CorDias", "epoca", "Cores", "1044"},
        {"Cores", "CorAulas", "epoca", "Cores", "1043"},
        {"Cores", "CorTemposVazios", "epoca", "Cores", "1045"},
        {"Cores", "CorTemposNaoLectivos", "epoca", "Cores", "1046"},
        {"ReuniaoDias", "Descricao", "epoca", "Reuniões", "1002"},
        {"ReuniaoDias", "Duracao", "epoca", "Reuniões", "1001"},
        {"ReuniaoHoras", "Hora", "epoca", "Reuniões", "1045"},
        {"Email", "EmailMsg", "epoca", "Email", "1002"},
        {"Email", "DiasAvanco", "epoca", "Email", "1003"},
        {"ParametrosOptimizacao", "PesoTurmaFuros", "pesos", "Turmas", "1010"},
        {"ParametrosOptimizacao", "PesoTurmaAulasSemSala", "pesos", "Turmas", "1011"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_1Esc", "pesos", "Turmas", "1012"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_2Esc", "pesos", "Turmas", "1014"},
        {"ParametrosOptimizacao", "PesoTurmaHoras_3Esc", "pesos", "Turmas", "1015"},
        {"ParametrosOptimizacao", "PesoTurmaTemposProib", "pesos", "Turmas", "1022"},
        {"ParametrosOptimizacao", "PesoTurmaMaxAulasDia", "pesos", "Turmas", "1017"},
        {"ParametrosOptimizacao", "PesoTurmaMaxAulasSeguidas", "pesos", "Turmas", "1026"},
        {"ParametrosOptimizacao", "PesoTurmaMinAulasSeguidas", "pesos", "Turmas", "1028"},
        {"ParametrosOptimizacao", "PesoTurmaAulasSobrepostas", "pesos", "Turmas", "1036"},
        {"ParametrosOptimizacao", "PesoTurmaAlmoco", "pesos", "Turmas", "1034"},
        {"ParametrosOptimizacao", "PesoDocFuros", "pesos", "Docentes", "1010"},
        {"ParametrosOptimizacao", "PesoDocDiasAulas", "pesos", "Docentes", "1011"},
        {"ParametrosOptimizacao", "PesoDocHoras_1Esc", "pesos", "Docentes", "1012"},
        {"ParametrosOptimizacao", "PesoDocHoras_2Esc", "pesos", "Docentes", "1014"},
        {"ParametrosOptimizacao", "PesoDocHoras_3Esc", "pesos", "Docentes", "1015"},
        {"ParametrosOptimizacao", "PesoDocTemposProib", "pesos", "Docentes", "1022"},
        {"ParametrosOptimizacao", "PesoDocMaxAulasDia", "pesos", "Docentes", "1017"},
        {"ParametrosOptimizacao", "PesoDocMaxAulasSeguidas", "pesos", "Docentes", "1026"},
        {"ParametrosOptimizacao", "PesoDocMinAulasSeguidas", "pesos", "Docentes", "1028"},
        {"ParametrosOptimizacao", "PesoDocAulasSobrepostas", "pesos", "Docentes", "1036"},
        {"ParametrosOptimizacao", "PesoDocAlmoco", "pesos", "Docentes", "1034"},
        {"ParametrosOptimizacao", "PesoDiscHoras_1Esc", "pesos", "Disciplinas", "1012"},
        {"ParametrosOptimizacao", "PesoDiscHoras_2Esc", "pesos", "Disciplinas", "1014"},
        {"ParametrosOptimizacao", "PesoDiscHoras_3Esc", "pesos", "Disciplinas", "1015"},
        {"ParametrosOptimizacao", "PesoDiscEspacoAulas", "pesos", "Disciplinas", "1024"},
        {"ParametrosOptimizacao", "PesoDiscTemposProib", "pesos", "Disciplinas", "1022"},
        {"ParametrosOptimizacao", "PesoTurmaDiscOpcao", "pesos", "Disciplinas", "1032"},
        {"ParametrosOptimizacao", "PesoDiscAulasMesmaDisc", "pesos", "Disciplinas", "1020"},
        {"ParametrosOptimizacao", "NumTurmaMaxHorasDia", "limites", "Turmas", "1010"},
        {"ParametrosOptimizacao", "NumTurmaMaxHorasSeguidas", "limites", "Turmas", "1031"},
        {"ParametrosOptimizacao", "NumTurmaMinHorasSeguidas", "limites", "Turmas", "1032"},
        {"ParametrosOptimizacao", "NumDocMaxHorasDia", "limites", "Docentes", "1010"},
        {"ParametrosOptimizacao", "NumDocMaxHorasSeguidas", "limites", "Docentes", "1031"},
        {"ParametrosOptimizacao", "NumDocMinHorasSeguidas", "limites", "Docentes", "1032"},
    };
    // The legend row's columns have no field: the legend is dragged in its window, and a
    // teacher's notes come from "Edição > Observações".
    const std::set<QString> semCampo = {QStringLiteral("ObservacoesDocente.Comentario"),
                                        QStringLiteral("ObservacoesDocente.Px"),
                                        QStringLiteral("ObservacoesDocente.Py"),
                                        QStringLiteral("LegendaTurmas.Px"),
                                        QStringLiteral("LegendaTurmas.Py"),
                                        QStringLiteral("LegendaSalas.Px"),
                                        QStringLiteral("LegendaSalas.Py"),
                                        QStringLiteral("LegendaDisciplinas.Px"),
                                        QStringLiteral("LegendaDisciplinas.Py")};
    // Each field's label as its form or page shows it.
    std::vector<QString> rotulos;
    // A pass of its own, because the test for repeated labels below compares a row with later rows
    // too. One label is pushed per row, a marker if need be, so rotulos[i] belongs to campos[i].
    for (const SCampo& c : campos) {
        const QString onde = QString::fromLatin1(c.onde);
        const QString pagina = c.pagina ? QString::fromUtf8(c.pagina) : QString();
        // The options are the fallback: a misspelt onde would be looked up there and not reported
        // as unknown.
        std::map<QString, QWidget*>& mapa = onde == QLatin1String("forma")   ? formularios
                                            : onde == QLatin1String("epoca") ? paginasEpoca
                                            : onde == QLatin1String("pesos") ? pesos
                                                                             : limites;
        // The index operator adds a null entry for an unknown key instead of throwing, so a wrong
        // table or title shows up as "<sem página>" in the comparison and the remaining rows are
        // still checked.
        QWidget* raiz = mapa[onde == QLatin1String("forma") ? QString::fromLatin1(c.tabela) : pagina];
        // The missing page is tested before the empty ids, so a list of names cannot pass on its
        // title alone when no such page exists. With the page there, Numero_Dias gives "Dias".
        const QString ids = QString::fromLatin1(c.ids);
        // A list of names is its page.
        rotulos.push_back(!raiz           ? QStringLiteral("<sem página>")
                          : ids.isEmpty() ? pagina
                                          : RotuloCampo(raiz, ids));
    }
    std::set<QString> vistos;
    for (size_t i = 0; i < std::size(campos); ++i) {
        const SCampo& c = campos[i];
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString coluna = QString::fromLatin1(c.coluna);
        // The comparison prints only two labels, so the trace adds which table and column they
        // belong to.
        SCOPED_TRACE((tabela + QLatin1Char('.') + coluna).toStdString());
        vistos.insert(tabela + QLatin1Char('.') + coluna);
        // The page is named where its sheet shows the label for the same table on another page too.
        bool repetido = false;
        // Counts as repeated only if the other row has the same onde and table, a different page
        // and the same label. If the pair 1021|1022 reads alike on the "Turmas" and "Docentes"
        // pages, Leg_Turmas_Fixa must carry "(Turmas)" after its label. Two equal labels on one
        // page do not count, and record forms never do, as their pagina is null.
        for (size_t j = 0; j < std::size(campos); ++j)
            repetido =
                repetido || (j != i && qstrcmp(campos[j].onde, c.onde) == 0 &&
                             qstrcmp(campos[j].tabela, c.tabela) == 0 && c.pagina && campos[j].pagina &&
                             qstrcmp(campos[j].pagina, c.pagina) != 0 && rotulos[j] == rotulos[i]);
        // Label and page go in through one arg call, so a percent sign with a digit inside a label
        // is not taken for a placeholder.
        EXPECT_EQ(CRotulosColunas::Nome(tabela, coluna),
                  repetido ? QStringLiteral("%1 (%2)").arg(rotulos[i], QString::fromUtf8(c.pagina))
                           : rotulos[i]);
    }
    // Every column of the store's table has its field here, or none at all.
    for (const CRotulosColunas::SRotulo& r : CRotulosColunas::Todos()) {
        // Built in the same "Tabela.Coluna" form as the entries of vistos and semCampo; a
        // difference in spelling or case would count as a missing field.
        const QString nome = QString::fromLatin1(r.tabela) + QLatin1Char('.') + QString::fromLatin1(r.coluna);
        // A new entry in the store's table needs a row in campos or, if no field edits it, a place
        // in semCampo. The names in semCampo get no label check: being listed is enough.
        EXPECT_TRUE(vistos.count(nome) || semCampo.count(nome)) << nome.toStdString();
    }
}
