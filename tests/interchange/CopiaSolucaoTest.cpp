// The batch export works on a copy of the solution: on the demo school, every teacher, class and
// room gives the same figures there as in the live timetable, and a Word document of the teachers
// names their declared services.

#include "LoteFixture.h"

#include "support/DocxLeitor.h"

#include "DemoSchool.h"
#include "model/Professor.h"

namespace {

// What every timetable's page prints besides its grid: the legend's place and the header and
// information blocks.
QStringList FigurasHorario(const TemHorario* h) {
    int x = 0, y = 0;
    h->GetPosicaoLegenda(x, y);
    QString texto;
    h->WriteHtmlCabecalho(texto);
    h->WriteHtmlInfo(texto);
    h->GetCabecalhoTexto(texto);
    return {QStringLiteral("legenda %1 %2").arg(x).arg(y), texto};
}

// The figures a teacher's legend and header print, as text.
QStringList FigurasDocente(ProfessorHorario* p) {
    QStringList f = FigurasHorario(p);
    const TEpoca* epoca = p->GetEpoca();
    for (int i = 0; epoca && i < epoca->GetNumHorasExtra(); ++i) {
        const int chave = epoca->GetChaveHoraExtraAt(i);
        f << QStringLiteral("apoio %1: %2")
                 .arg(epoca->GetNomeHoraExtraAt(i))
                 .arg(p->GetHorasApoio(chave), 0, 'f', 4);
    }
    f << QStringLiteral("total apoio %1").arg(p->GetTotalHorasApoio(), 0, 'f', 4)
      << QStringLiteral("lectivas %1").arg(p->GetHorasLectivas(), 0, 'f', 4)
      << QStringLiteral("extra %1").arg(p->GetHorasExtra(), 0, 'f', 4)
      << QStringLiteral("cobertos %1").arg(p->GetTemposCobertos()) << p->GetTextoHorasApoio()
      << p->GetObservacoes();
    return f;
}

QStringList FigurasTurma(TurmaHorario* t) {
    QStringList f = FigurasHorario(t);
    f << QStringLiteral("cobertas %1 médio %2 máximo %3")
             .arg(t->GetCelulasCobertas())
             .arg(t->GetRacioMedio(), 0, 'f', 6)
             .arg(t->GetRacioMaximo(), 0, 'f', 6)
      << QStringLiteral("curso %1 ano %2 ordem %3")
             .arg(t->GetCodigoCurso())
             .arg(t->GetAnoCurso())
             .arg(t->GetOrdem())
      << QStringLiteral("director %1").arg(t->GetDirector() ? t->GetDirector()->GetNumero() : 0);
    return f;
}

// The normal demo school with every lesson placed, written once for the suite, and its store.
class CopiaSolucao : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureGuiApp();
        pasta = new QTemporaryDir;
        COrvoSettings::SetConfigRoot(pasta->filePath(QStringLiteral("config")));
        COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral(ORVO_RECURSOS_DIR));
        const QString caminho = pasta->filePath(QStringLiteral("Orvo.mdb"));
        QString erro;
        ASSERT_TRUE(CDemoSchool(CDemoSchool::ESize::Normal).CreateDatabase(caminho, true, &erro))
            << erro.toStdString();
        tab = new TabHora(caminho, pasta->path());
    }
    static void TearDownTestSuite() {
        tab->StopExportThread();
        delete tab;
        delete pasta;
    }
    void SetUp() override { ASSERT_NE(tab->GetSolucao(), nullptr); }

    ScopedMessageRecorder recorder;
    static QTemporaryDir* pasta;
    static TabHora* tab;
};

QTemporaryDir* CopiaSolucao::pasta = nullptr;
TabHora* CopiaSolucao::tab = nullptr;

TEST_F(CopiaSolucao, ACopiaDaAsMesmasFigurasQueOHorarioVivo) {
    CSolucaoHorario* viva = tab->GetSolucao();
    // The covered time is counted on the live timetables; the copy must carry it.
    int declarados = 0;
    for (ProfessorHorario* p : viva->GetProfessores()) {
        int cobertos = 0, porColocar = 0;
        p->CountTemposColocados(cobertos, porColocar);
        declarados += p->GetNumServicos() > 0 ? 1 : 0;
    }
    for (TurmaHorario* t : viva->GetTurmas()) {
        int celulas = 0, tempos = 0;
        t->CountTemposColocados(celulas, tempos);
    }
    ASSERT_GT(declarados, 10) << "the demo declares services";
    const CSolucaoHorario copia(*viva);

    ASSERT_EQ(copia.GetProfessores().size(), viva->GetProfessores().size());
    for (ProfessorHorario* p : viva->GetProfessores()) {
        ProfessorHorario* c = copia.FindProfessorHorario(p->GetNumero());
        ASSERT_NE(c, nullptr) << p->GetNumero();
        EXPECT_EQ(FigurasDocente(c), FigurasDocente(p)) << "docente " << p->GetNumero();
        EXPECT_EQ(c->GetServicoChaves(), p->GetServicoChaves());
        EXPECT_EQ(c->GetServicoHoras(), p->GetServicoHoras());
    }
    ASSERT_EQ(copia.GetTurmas().size(), viva->GetTurmas().size());
    for (TurmaHorario* t : viva->GetTurmas()) {
        TurmaHorario* c = copia.FindTurmaHorario(t->GetNome());
        ASSERT_NE(c, nullptr) << t->GetNome().toStdString();
        EXPECT_EQ(FigurasTurma(c), FigurasTurma(t)) << t->GetNome().toStdString();
    }
    for (SalaHorario* s : viva->GetSalas()) {
        SalaHorario* c = copia.FindSalaHorario(s->GetNome());
        ASSERT_NE(c, nullptr) << s->GetNome().toStdString();
        EXPECT_EQ(FigurasHorario(c), FigurasHorario(s)) << s->GetNome().toStdString();
    }
}

// The Word document of every teacher, made from the export's copy, names the services the
// teachers declared.
TEST_F(CopiaSolucao, OWordDosDocentesNomeiaOsServicos) {
    QList<TemHorario*> docentes;
    QStringList servicos;
    const TEpoca* epoca = tab->GetEpoca();
    for (ProfessorHorario* p : tab->GetSolucao()->GetProfessores()) {
        docentes << p;
        for (unsigned chave : p->GetServicoChaves())
            servicos << epoca->GetNomeHoraExtra(static_cast<int>(chave));
    }
    servicos.removeDuplicates();
    ASSERT_TRUE(servicos.contains(QStringLiteral("Direcção de Turma"))) << servicos.join(", ").toStdString();
    const QString caminho = pasta->filePath(QStringLiteral("docentes.docx"));
    auto observador = std::make_shared<ObservadorLote>();
    ASSERT_TRUE(
        CExportacaoHorarios::StartExportThread(tab, docentes, caminho, CExportacaoHorarios::TipoDocentes,
                                               CExportacaoHorarios::FormatoWord, false, {}, observador));
    tab->GetExportThread()->WaitFim();
    EXPECT_EQ(observador->Itens().size(), static_cast<size_t>(docentes.size()));
    DocxLeitor docx(caminho);
    ASSERT_TRUE(docx.aberto);
    const QString texto = docx.Texto("word/document.xml", "string(/)");
    for (const QString& servico : servicos)
        EXPECT_TRUE(texto.contains(servico)) << servico.toStdString();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
