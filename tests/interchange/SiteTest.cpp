/*
 * Exports timetables of classes, teachers and rooms as a small HTML site and checks the files it
 * leaves in a temporary folder. A test first adds its rows to the store, then AbreEscola loads
 * them, then Exporta writes the site and hands back an observer whose items are the timetables
 * notified as exported. The menu page is read back as text and taken apart with regular
 * expressions, so the tests depend on its exact markup. Errors told during an export gather in the
 * fixture's recorder. The order matters: the solution's timetables can be listed only once the
 * school is open.
 */
#include "LoteFixture.h"

#include "interchange/TreeMenuTurmasHTML.h"
#include "model/Curso.h"
#include "model/Epoca.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/Turma.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <map>
#include <sys/resource.h>

namespace {

// Sites of the store's school, whose term T1 has no start date (its pages end in "T1_.html").
class Site : public LoteFixture {
protected:
    void SetUp() override {
        LoteFixture::SetUp();
        // An UPDATE that matches no row passes silently, so term 1 must already be in the store
        // here.
        Exec("UPDATE Epocas SET Data_Inicio=NULL WHERE NumEpoca=1");
    }

    // Takes the index's name without its extension: the site of "Horarios.htm" has its menu in
    // "menu_Horarios.html".
    QString Menu(const QString& indice = QStringLiteral("Horarios")) const {
        return QString::fromUtf8(Le(Caminho(QStringLiteral("menu_") + indice + QStringLiteral(".html"))));
    }
    // The item ids of the menu's entries, in menu order.
    static QStringList Ids(const QString& menu) {
        QStringList ids;
        // Only entries that open something match. The links to the pages start with "<li><a href="
        // and are left out, so an entry with three weeks still gives one id.
        static const QRegularExpression re(QStringLiteral("<li><a onclick=show\\('([^']*)'\\);"));
        for (auto it = re.globalMatch(menu); it.hasNext();)
            ids << it.next().captured(1);
        return ids;
    }
    // The labels of the menu's entries, in menu order.
    static QStringList Rotulos(const QString& menu) {
        QStringList rotulos;
        // The blank before ">" is optional because some entries have it and the pattern must count
        // them all alike. The label comes back as written in the HTML, with "&" still as "&amp;".
        static const QRegularExpression re(QStringLiteral("<li><a onclick=show\\('[^']*'\\); ?>([^<]*)</a>"));
        for (auto it = re.globalMatch(menu); it.hasNext();)
            rotulos << it.next().captured(1);
        return rotulos;
    }
    // A teacher who teaches MAT to a class of their own (its lessons not placed).
    void DocenteComTurma(int numero, const QString& codigo, const QString& nome) {
        // The number also names the class, so teacher 3 gets class "C3" and each call needs a
        // number of its own. The class and its assignment go in before the row that gives the
        // teacher 100 percent of it.
        Docente(numero, codigo, nome);
        const QString turma = QStringLiteral("C%1").arg(numero);
        Linha("Turmas", "Sigla Titulo", {turma, turma});
        Atribuicao(turma, QStringLiteral("MAT"), {1});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, "MAT", "Teo", 0, numero, 100});
    }
    QStringList Paginas(const QString& prefixo) const {
        // Folders and hidden files are not listed, and an empty prefix gives every other file.
        // Names are sorted with capitals first, which is why "Horarios.htm" comes before
        // "content_Horarios.html" in the expected lists.
        return QDir(pasta.path()).entryList({prefixo + QStringLiteral("*")}, QDir::Files, QDir::Name);
    }
    QList<TemHorario*> TodasTurmas() const {
        return {Solucao()->GetTurmas().begin(), Solucao()->GetTurmas().end()};
    }
    QList<TemHorario*> TodosDocentes() const {
        return {Solucao()->GetProfessores().begin(), Solucao()->GetProfessores().end()};
    }

    // Calendar weeks of T1 (numbers 2, 3, ...), a week apart from 16 September 2024, each with
    // 7A's assignment taught by teacher 1 and 8B's by teacher 2.
    void Semanas(int n) {
        // Added once, before the loop, as the class is the same in all the weeks.
        Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
        for (int i = 0; i < n; ++i) {
            // Number 1 is taken by T1. With n = 3 the weeks are 2, 3 and 4: S1 on 16 September, S2
            // on the 23rd and S3 on the 30th.
            const int num = 2 + i;
            Epoca(num, QStringLiteral("S%1").arg(i + 1), QDate(2024, 9, 16).addDays(7 * i), 1, 5, 6);
            Turma(QStringLiteral("7A"), 1, 1, num);
            Turma(QStringLiteral("8B"), 2, 2, num);
        }
    }
    // The week solutions as the calendar views load them.
    std::vector<std::unique_ptr<CSolucaoHorario>> CarregaSemanas(int n) {
        // The caller must keep this vector for as long as it uses the timetables or the plain
        // pointers taken from it.
        std::vector<std::unique_ptr<CSolucaoHorario>> semanas;
        CRelatorioCarga erros;
        // The rooms belong to the open school and the same ones are given to each week's solution.
        std::vector<Sala*> salas;
        for (const auto& s : tab->GetSalas())
            salas.push_back(s.get());
        for (int num = 2; num < 2 + n; ++num) {
            TEpoca* epoca = tab->GetEpoca(num);
            // The term's days and hours are loaded before a solution is built on it, and the
            // lessons come last, after the assignments have been checked.
            tab->CarregaDiasHoras(epoca);
            auto solucao = std::make_unique<CSolucaoHorario>(tab.get(), epoca);
            solucao->LoadSalas(salas);
            // An ASSERT cannot be used in a function that returns a value, so a failed check is
            // recorded and the loading goes on. If the first check fails, the second is not run.
            EXPECT_TRUE(solucao->CheckAtribuicoesDisciplinas(erros) &&
                        solucao->CheckAtribuicoesDocentes(erros));
            tab->CarregaAulasSolucao(solucao.get(), num);
            semanas.push_back(std::move(solucao));
        }
        return semanas;
    }
};

TEST_F(Site, ClassSiteNamesItsPagesAndNumbersCoursesBeforeTheClassesWithoutOne) {
    Turma(QStringLiteral("10/A"));
    Turma(QStringLiteral("11B"));
    Turma(QStringLiteral("11A"));
    Curso(1, QStringLiteral("CT"), QStringLiteral("Ciências e Tecnologias"), {QStringLiteral("10/A")});
    // Given out of order on purpose of the check below: the menu must list 11A before 11B.
    Curso(2, QStringLiteral("LH"), QStringLiteral("Línguas e Humanidades"),
          {QStringLiteral("11B"), QStringLiteral("11A")});
    // A fixed application folder, so that the index's icon link is the same everywhere.
    COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral("/opt/orvo"));
    AbreEscola();
    const QString indice = Caminho(QStringLiteral("Horarios.htm"));
    auto observador = Exporta(TodasTurmas(), indice, 0, 3);

    // The slash of "10/A" cannot stand in a file name and becomes "_", while the menu's label
    // keeps it. Each name ends in "T1_" with nothing after it, as the term has no date.
    EXPECT_EQ(Paginas(QString()),
              (QStringList{"Horarios.htm", "content_Horarios.html", "menu_Horarios.html",
                           "title_Horarios.html", "turma_10_A_T1_.html", "turma_11A_T1_.html",
                           "turma_11B_T1_.html", "turma_7A_T1_.html"}));
    EXPECT_EQ(Le(indice), Golden(QStringLiteral("Horarios.htm")));
    const QString menu = Menu();
    // A class's id is its course's id followed by its place in the course: "001" holds "0010" and
    // "0011". A class without a course has a "t" at the end and comes after the courses.
    EXPECT_EQ(Ids(menu), (QStringList{"000", "0000", "001", "0010", "0011", "000t"}));
    EXPECT_EQ(Rotulos(menu),
              (QStringList{"Ciências e Tecnologias", "10/A", "Línguas e Humanidades", "11A", "11B", "7A"}));
    EXPECT_TRUE(
        menu.contains(QStringLiteral("<li><a href='./turma_10_A_T1_.html' target='main'>T1_</a></li>")));
    EXPECT_TRUE(menu.contains(QStringLiteral("<head>\r\n<meta charset=\"utf-8\">\r\n<style>\r\n")));
    EXPECT_TRUE(QString::fromUtf8(Le(Caminho(QStringLiteral("title_Horarios.html"))))
                    .contains(QStringLiteral("<h1>Horários das Turmas</h1>")));
    // One item per class; the two courses are entries of the menu but not timetables.
    EXPECT_EQ(observador->Itens().size(), 4u);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    for (const QString& f : Paginas(QString()))
        Guarda(Caminho(f), f);
}

TEST_F(Site, TeachersAndRoomsAreNumberedEscapedAndListedOncePerTimetable) {
    // Teachers 1 to 11 (ids 0 to 10 by name), each with a class; two of them share a name.
    DocenteComTurma(3, QStringLiteral("A&C"), QStringLiteral("A<b>&C"));
    DocenteComTurma(4, QStringLiteral("RS1"), QStringLiteral("Rui Sousa"));
    DocenteComTurma(5, QStringLiteral("RS2"), QStringLiteral("Rui Sousa"));
    // The number is padded to two digits, "Docente 06" to "Docente 11", so that the order by name
    // is also the order by number.
    for (int n = 6; n <= 11; ++n)
        DocenteComTurma(n, QStringLiteral("D%1").arg(n),
                        QStringLiteral("Docente %1").arg(n, 2, 10, QLatin1Char('0')));
    AbreEscola();
    // The nine teachers added here, 3 to 11, and the two the store's school already has.
    ASSERT_EQ(Solucao()->GetProfessores().size(), 11u);
    auto observador = Exporta(TodosDocentes(), Caminho(QStringLiteral("docentes.html")), 1, 3);
    const QString menu = Menu(QStringLiteral("docentes"));
    const QStringList ids = Ids(menu);
    // Stops the test here on a wrong count, since front() and back() need a list that is not
    // empty.
    ASSERT_EQ(ids.size(), 11);
    EXPECT_EQ(ids.front(), QStringLiteral("0"));
    EXPECT_EQ(ids.back(), QStringLiteral("10"));
    EXPECT_EQ(Rotulos(menu).count(QStringLiteral("Rui Sousa")), 2) << "two timetables, two entries";
    EXPECT_TRUE(menu.contains(QStringLiteral("<li><a onclick=show('0'); >A&lt;b&gt;&amp;C</a>")));
    // The link is escaped as HTML, but the file on disk keeps the plain "&", as checked below; a
    // browser turns one into the other.
    EXPECT_TRUE(menu.contains(QStringLiteral("href='./docente_A&amp;C_T1_.html'")));
    EXPECT_FALSE(menu.contains(QStringLiteral("A<b>")));
    EXPECT_TRUE(QFileInfo::exists(Caminho(QStringLiteral("docente_A&C_T1_.html"))));
    EXPECT_EQ(observador->Itens().size(), 11u);

    const QList<TemHorario*> salas{Solucao()->GetSalas().begin(), Solucao()->GetSalas().end()};
    // A second site in the same folder. Its index has another name, so its menu is a file of its
    // own and the teachers' one is not replaced.
    Exporta(salas, Caminho(QStringLiteral("salas.html")), 3, 3);
    EXPECT_EQ(Ids(Menu(QStringLiteral("salas"))), (QStringList{"000", "001"}));
    EXPECT_EQ(Paginas(QStringLiteral("sala_")), (QStringList{"sala_S1_T1_.html", "sala_S2_T1_.html"}));
}

// The database keeps siglas without regard to case, so the classes are made in memory.
TEST_F(Site, ClassSiglasDifferingInCaseShareAnEntryOnlyInsideACourse) {
    AbreEscola();
    // A solution apart from the loaded one, so the classes added here do not mix with the
    // school's.
    CSolucaoHorario solucao(tab.get(), tab->GetEpoca());
    CCurso curso(1, QStringLiteral("CT"), QStringLiteral("Ciências"), QStringLiteral("CT"));
    std::vector<std::unique_ptr<::Turma>> turmas;
    std::vector<TemHorario*> horarios;
    for (const char* s : {"12a", "12A", "13b", "13B"}) {
        // The "::" is needed because the fixture's method Turma hides the type of that name.
        turmas.push_back(
            std::make_unique<::Turma>(QString::fromUtf8(s), QString::fromUtf8(s), nullptr, nullptr));
        auto* horario = new TurmaHorario(&solucao, turmas.back().get(), 5, 6);
        // Puts 12a and 12A in the course and leaves 13b and 13B without one, so that the same
        // difference in case is tried on both sides.
        if (QByteArray(s).startsWith("12"))
            horario->SetCurso(1, &curso, 12);
        solucao.AddTurma(horario);
        horarios.push_back(horario);
    }
    CTreeMenuTurmasHTML arvore;
    arvore.AddHorarios(horarios);
    ASSERT_EQ(arvore.GetCursos().size(), 1u);
    EXPECT_EQ(arvore.GetCursos()[0]->GetTurmas().size(), 1u);
    EXPECT_EQ(arvore.GetSemCurso().size(), 2u);
    const QString menu = arvore.Write().html;
    // The shared entry carries the sigla added first, 12a. Outside the course both stay, with 13B
    // ahead of 13b although it was added later.
    EXPECT_EQ(Rotulos(menu), (QStringList{"Ciências", "12a", "13B", "13b"}));
    EXPECT_EQ(Ids(menu), (QStringList{"000", "0000", "000t", "001t"}));
}

TEST_F(Site, WeekModeGivesAPageALinkAndANoticePerWeek) {
    Semanas(3);
    Docente(3, QStringLiteral("AS2"), QStringLiteral("Ana Silva"));
    AbreEscola();
    const auto semanas = CarregaSemanas(3);
    std::vector<CSolucaoHorario*> solucoes;
    QList<TemHorario*> docentes;
    for (const auto& s : semanas) {
        solucoes.push_back(s.get());
        // The list runs week by week, so one teacher's timetables are not next to each other and
        // the export has to bring them together.
        for (ProfessorHorario* p : s->GetProfessores())
            docentes << p;
    }
    auto observador = Exporta(docentes, Caminho(QStringLiteral("semanas.html")), 1, 3, true, solucoes);

    // The underscore after "AS" keeps pages of teacher AS2 out of the list. Dates have underscores
    // in file names but hyphens in the link's text, as checked below.
    EXPECT_EQ(Paginas(QStringLiteral("docente_AS_")),
              (QStringList{"docente_AS_S1_16_09_2024.html", "docente_AS_S2_23_09_2024.html",
                           "docente_AS_S3_30_09_2024.html"}));
    const QString menu = Menu(QStringLiteral("semanas"));
    EXPECT_EQ(menu.count(QStringLiteral("href='./docente_AS_")), 3);
    EXPECT_TRUE(menu.contains(QStringLiteral(">S2_23-09-2024</a>")));
    // Teachers of one name share one entry in week mode: the first one's.
    EXPECT_EQ(Rotulos(menu), (QStringList{"Ana Silva", "Bruno Costa"}));
    int notificacoes = 0;
    for (const auto& [codigo, tipo] : observador->Itens())
        notificacoes += (codigo == QStringLiteral("1") && tipo == 1) ? 1 : 0;
    EXPECT_EQ(notificacoes, 3);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

// All or none: a page that cannot be written (a folder in its place, a write refused as on a full
// disk) leaves the earlier site and the user's files beside it as they were, no file added, and
// is told once; nothing is notified as exported.
TEST_F(Site, AFailedSiteLeavesTheEarlierOneWhole) {
    Turma(QStringLiteral("8B"));
    Turma(QStringLiteral("9C"));
    AbreEscola();
    const QString indice = Caminho(QStringLiteral("site.html"));
    // Without 9C, so that the later exports of all classes have a page that the earlier site
    // lacks.
    auto observador = Exporta(Turmas({QStringLiteral("7A"), QStringLiteral("8B")}), indice, 0, 3);
    ASSERT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(observador->Itens().size(), 2u);
    {
        // The block closes the file, so its text is on disk before the folder is first compared.
        QFile notas(Caminho(QStringLiteral("notas.txt")));
        ASSERT_TRUE(notas.open(QIODevice::WriteOnly));
        notas.write("do utilizador");
    }
    // The new site would differ in every timetable page (their footers' date) and have one more.
    TemHorario::SetRelogio([] { return CDateTime(2025, 1, 2, 9, 0, 0); });
    struct Caso {
        const char* descricao;
        bool disco; // writes refused beyond 1000 bytes, as on a full disk
        QString mensagem;
    };
    const Caso casos[] = {
        {"a folder in place of a new page", false,
         QStringLiteral("Erro na abertura do ficheiro ") + Caminho(QStringLiteral("turma_9C_T1_.html"))},
        {"a full disk", true,
         QStringLiteral("Erro na escrita do ficheiro ") + Caminho(QStringLiteral("turma_7A_T1_.html"))},
    };
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("turma_9C_T1_.html")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        if (c.disco) {
            // The folder must be gone, or this case would also meet the first one's failure. This
            // ties the order of the cases.
            ASSERT_TRUE(QDir(pasta.path()).rmdir(QStringLiteral("turma_9C_T1_.html")));
        }
        // Hidden files and folders are included, so that a temporary file left behind would show
        // up as a difference.
        std::map<QString, QByteArray> antes;
        for (const QString& f :
             QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
            antes[f] = Le(Caminho(f));
        recorder->errors.clear();
        struct rlimit limite {};
        ::getrlimit(RLIMIT_FSIZE, &limite);
        // By default this signal ends the process when a write passes the size limit. Ignored, the
        // write fails with an error instead, which the export can report.
        const auto sinal = ::signal(SIGXFSZ, SIG_IGN);
        if (c.disco) {
            struct rlimit pequeno = limite;
            // Only the soft limit is lowered; the hard one stays, so the process may raise it
            // again. The limit holds for every file the process writes, so it is put back right
            // after the export, before any check can leave the test.
            pequeno.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &pequeno);
        }
        observador = Exporta(TodasTurmas(), indice, 0, 3);
        ::setrlimit(RLIMIT_FSIZE, &limite);
        ::signal(SIGXFSZ, sinal);
        std::map<QString, QByteArray> depois;
        for (const QString& f :
             QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
            depois[f] = Le(Caminho(f));
        EXPECT_EQ(depois, antes);
        // Must stop on a wrong count, as the next line reads the first error.
        ASSERT_EQ(recorder->errors.size(), 1);
        // Only the start is compared, which tells a failure to open from a failure to write and
        // names the page.
        EXPECT_TRUE(recorder->errors[0].startsWith(c.mensagem)) << recorder->errors[0].toStdString();
        EXPECT_TRUE(observador->Itens().empty());
    }
    // Without a failure the new site takes the place of the earlier one, whole.
    recorder->errors.clear();
    observador = Exporta(TodasTurmas(), indice, 0, 3);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(observador->Itens().size(), 3u);
    EXPECT_EQ(Paginas(QString()),
              (QStringList{"content_site.html", "menu_site.html", "notas.txt", "site.html", "title_site.html",
                           "turma_7A_T1_.html", "turma_8B_T1_.html", "turma_9C_T1_.html"}));
    // The date of the clock set above, 2 January 2025, shows that 7A's page is the new one and not
    // the one left from before.
    EXPECT_TRUE(Le(Caminho(QStringLiteral("turma_7A_T1_.html"))).contains("2/1/2025"));
}

// The pages are HTML as browsers and validators read it: the doctype written as such, and the
// menu's style inside its head.
TEST_F(Site, PagesDeclareTheirDoctypeAndKeepTheMenusStyleInTheHead) {
    AbreEscola();
    Exporta(TodasTurmas(), Caminho(QStringLiteral("h.html")), 0, 3);
    for (const QString& pagina : Paginas(QString())) {
        SCOPED_TRACE(pagina.toStdString());
        EXPECT_TRUE(Le(Caminho(pagina)).startsWith("<!doctype html>\r\n<html>\r\n<head>\r\n"));
    }
    const QString menu = Menu(QStringLiteral("h"));
    const qsizetype cabeca = menu.indexOf(QStringLiteral("<head>"));
    const qsizetype estilo = menu.indexOf(QStringLiteral("<style>"));
    const qsizetype fimEstilo = menu.indexOf(QStringLiteral("</style>"));
    const qsizetype fimCabeca = menu.indexOf(QStringLiteral("</head>"));
    // A missing tag gives -1. With the first position at least 0 and each one greater than the
    // last, a single chain proves that all four are there and in order.
    EXPECT_TRUE(cabeca >= 0 && cabeca < estilo && estilo < fimEstilo && fimEstilo < fimCabeca)
        << menu.left(600).toStdString();
}

TEST_F(Site, ProgressRisesOverTheEntriesAndWeeks) {
    Turma(QStringLiteral("8B"));
    AbreEscola();
    Exporta(TodasTurmas(), Caminho(QStringLiteral("p.html")), 0, 3);
    // Two entries without a course: 1 + 100 x 0 and 1 + 100 x 1/2.
    EXPECT_EQ(Progresso(), (std::vector<int>{1, 51}));
}

} // namespace
