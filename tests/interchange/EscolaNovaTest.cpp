// A school begun the way the README begins one (an empty database), its first term made as the
// term form makes it, its platform's files imported and its lessons placed, exports its lessons
// to both platforms with the day names it was given.

#include "InterchangeFixture.h"

#include "EscolaInicial.h"
#include "interchange/Export2Xml.h"
#include "interchange/ImportacaoXml.h"
#include "model/solucao/Modulo.h"
#include "optim/search/Optimiza.h"
#include "optim/search/OptimizaExecucao.h"
#include "store/OrvoCursorEpoca.h"

#include <QRegularExpression>

namespace {

const QByteArray kEntidadesEscolaNova =
    "<ENTIDADES><Disciplina><Codigo>M1</Codigo><Sigla>FQ</Sigla><Nome>Física</Nome></Disciplina>"
    "<Disciplina><Codigo>P1</Codigo><Sigla>POR</Sigla><Nome>Português</Nome></Disciplina>"
    "<Sala><Nome>Sala 1</Nome><Codigo>12</Codigo><Sigla>S1</Sigla><Caracteristica>Normal</Caracteristica>"
    "</Sala>"
    "<Professor><Codigo>JS</Codigo><Nome>João Silva</Nome><Categoria>Categoria</Categoria>"
    "<AreaCientifica>510</AreaCientifica></Professor>"
    "<Professor><Codigo>AS</Codigo><Nome>Ana Sousa</Nome><Categoria>Categoria</Categoria>"
    "<AreaCientifica>300</AreaCientifica></Professor>"
    "<Curso><Codigo>C1</Codigo><Sigla>CH</Sigla><Nome>Ciências</Nome><PlanoCurricular><Codigo>P10</Codigo>"
    "<Ano>10</Ano><DisciplinaDoPlano><CodigoDisciplina>M1</CodigoDisciplina></DisciplinaDoPlano>"
    "<DisciplinaDoPlano><CodigoDisciplina>P1</CodigoDisciplina></DisciplinaDoPlano>"
    "</PlanoCurricular></Curso></ENTIDADES>";

QByteArray AulaNonio(const char* disciplina, const char* professor, int tempos) {
    return QByteArray("<AulasDisciplina><CodigoDisciplina>") + disciplina +
           "</CodigoDisciplina><Aula><Tipologias><Nome>T</Nome><NumSlots>" + QByteArray::number(tempos) +
           "</NumSlots></Tipologias><GrupoProfessores><CodigoProfessor>" + professor +
           "</CodigoProfessor></GrupoProfessores><NumTurnos>1</NumTurnos><Turno><NumAlunos>25</NumAlunos>"
           "<NomeTurma>10A</NomeTurma></Turno></Aula></AulasDisciplina>";
}

// The days of the events of a lesson file (ISO-8859-15, where the days' letters are Latin-1's).
QStringList DiasDosEventos(const QByteArray& xml) {
    QStringList dias;
    static const QRegularExpression dia(QStringLiteral("<DiaDaSemana>([^<]*)</DiaDaSemana>"));
    for (auto it = dia.globalMatch(QString::fromLatin1(xml)); it.hasNext();)
        dias << it.next().captured(1);
    return dias;
}

class EscolaNova : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }
    QString Ficheiro(const QString& nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScopedMessageRecorder recorder;
    QTemporaryDir pasta;
};

TEST_F(EscolaNova, ImportadaEColocadaExportaParaAsDuasPlataformas) {
    const QString caminho = pasta.filePath(QStringLiteral("Escola.mdb"));
    QString erro;
    ASSERT_EQ(CEscolaInicial::CriaVazia(caminho, &erro), CEscolaInicial::EResultado::Criada)
        << erro.toStdString();
    TabHora tab(caminho, pasta.path());
    ASSERT_EQ(tab.GetEpoca(), nullptr);

    // "Tabela" > "Época": the first term, with the default days and hours; then opened.
    TabHora::PartesCopia partes;
    partes.fill(1);
    partes[9] = 0;
    int numero = 0;
    ASSERT_TRUE(OrvoCursorEpoca(&tab).CopiaEpoca(QStringLiteral("1P"), 2025, 9, 15, 0, partes, 0, &numero));
    tab.AbreEpoca(numero);
    TEpoca* epoca = tab.GetEpoca();
    ASSERT_NE(epoca, nullptr);
    EXPECT_EQ(epoca->GetNomesDias(),
              (QStringList{"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"}));

    // The platform's files, then the initial placement, saved.
    std::vector<BugData> erros;
    CImportacaoXml importacao(&tab, CImportacaoXml::Nonio);
    ASSERT_TRUE(importacao.Importa(
        epoca,
        {Ficheiro(QStringLiteral("atributos.xml"), "<FILEATRIBUTOS/>"),
         Ficheiro(QStringLiteral("entidades.xml"), kEntidadesEscolaNova),
         Ficheiro(QStringLiteral("aulas.xml"),
                  "<FILEAULAS>" + AulaNonio("M1", "JS", 4) + AulaNonio("P1", "AS", 3) + "</FILEAULAS>")},
        erros));
    ASSERT_NE(tab.GetSolucao(), nullptr);
    ASSERT_FALSE(tab.GetSolucao()->GetTurmas().empty());
    {
        COptimizaExecucao colocacao;
        colocacao.Init(&tab, nullptr, COptimizaExecucao::EOrigem::SolucaoCorrente);
        colocacao.SetSemente(1);
        ASSERT_TRUE(colocacao.StartColocacaoInicial());
        colocacao.WaitFim();
        ASSERT_FALSE(colocacao.GetOptimizador()->IsFalhada());
    }
    ASSERT_FALSE(tab.GetSolucao()->GetModulos().empty());
    for (const Modulo* m : tab.GetSolucao()->GetModulos())
        EXPECT_TRUE(m->IsColocado());
    ASSERT_TRUE(tab.GravaSolucaoEpoca(numero));

    // Both platforms take the term's days as they are.
    const auto recarrega = [&tab] {
        tab.RecarregaAulas();
        return true;
    };
    const QString nonio = pasta.filePath(QStringLiteral("nonio.xml"));
    erros.clear();
    EXPECT_TRUE(
        CExport2Xml(&tab, CExport2Xml::PlataformaNonio()).ExportaNonio(nonio, false, erros, recarrega));
    const QString digitalis = pasta.filePath(QStringLiteral("digitalis.xml"));
    EXPECT_TRUE(
        CExport2Xml(&tab, CExport2Xml::PlataformaDigitalis()).ExportaDigitalis(digitalis, erros, recarrega));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    // Every lesson an event on one of the term's days.
    for (const QString& ficheiro : {nonio, digitalis}) {
        SCOPED_TRACE(ficheiro.toStdString());
        const QStringList dias = DiasDosEventos(Le(ficheiro));
        EXPECT_EQ(dias.size(), static_cast<qsizetype>(tab.GetSolucao()->GetModulos().size()));
        for (const QString& dia : dias)
            EXPECT_TRUE(epoca->GetNomesDias().contains(dia)) << dia.toStdString();
    }
}

} // namespace
