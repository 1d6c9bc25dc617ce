// The teachers' records written while a Word export of the teachers' timetables is held half-way:
// the consolidation, which adds to their credits, is refused before anything changes and goes
// through once the export has ended; each teacher saved unchanged through the form's cursor goes on,
// writing no field of the record. Neither races with the export (the table runs under
// ThreadSanitizer), and the document is the one an export left alone writes.
#include "LoteFixture.h"
#include "store/LinhasTabela.h"
#include "support/DocxLeitor.h"
#include "support/TrincoExportacao.h"

#include "model/Categ.h"
#include "model/GrupoDoc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "store/OrvoCursorDocente.h"

#include <functional>

namespace {

const QString kRecusa = QStringLiteral("Impossivel Gravar.  Exportação de horários em curso. ");

// Term 2 "T0", the year before the open one, in which teacher 1 (22 hours) gave 2 hours of MAT to
// 7A: consolidation adds -20 to his 2 hours of credits.
class ConsolidacaoLote : public LoteFixture {
public:
    using LoteFixture::tab;

protected:
    void SetUp() override {
        LoteFixture::SetUp();
        Epoca(2, QStringLiteral("T0"), QDate(2024, 2, 5), 0, 5, 6);
        Exec("UPDATE Epocas SET Inicio_Noite=-1, Creditos_Noite=1 WHERE NumEpoca=2");
        Turma(QStringLiteral("7A"), 1, 1, 2);
        Exec("UPDATE Docentes SET Creditos=2 WHERE Numero=1");
        AbreEscola();
    }
    QList<TemHorario*> Docentes() const {
        QList<TemHorario*> lista;
        for (ProfessorHorario* p : Solucao()->GetProfessores())
            lista << p;
        return lista;
    }
    // The parts of a written document.
    static std::map<std::string, QByteArray> Partes(const QString& caminho) {
        return DocxLeitor(caminho).partes;
    }

public:
    // Every teacher saved as the form holds it; false when one was refused.
    bool GravaDocentesSemAlteracao() {
        OrvoCursorDocente cursor(tab.get());
        bool feito = true;
        for (const auto& p : tab->GetProfessores())
            feito = cursor.Procura(QString::number(p->GetNumero()), QString(), QString(), QString()) &&
                    cursor.Altera(p->GetCodigo(), p->GetNome(), p->GetGrauAcademico(),
                                  p->GetCategoria()->GetSigla(), p->GetHorasContratadas(),
                                  p->GetEpocaInicio(), p->GetEpocaFim(), p->GetCreditos(),
                                  p->GetGrupo() ? p->GetGrupo()->GetCodigo() : QString(), p->GetEmail()) &&
                    feito;
        return feito;
    }
};

TEST_F(ConsolidacaoLote, TeachersWrittenBesideAHeldWordExportOfTeachers) {
    struct Caso {
        const char* nome;
        std::function<bool(ConsolidacaoLote&)> escreve;
        bool recusado;
    };
    const Caso casos[] = {
        {"consolidação", [](ConsolidacaoLote& t) { return t.tab->ConsolidaEpoca(2) == TabHora::OK; }, true},
        {"docentes gravados sem alteração", [](ConsolidacaoLote& t) { return t.GravaDocentesSemAlteracao(); },
         false},
    };
    const QString referencia = Caminho(QStringLiteral("referencia.docx"));
    Exporta(Docentes(), referencia, CExportacaoHorarios::TipoDocentes, CExportacaoHorarios::FormatoWord);
    const auto esperado = Partes(referencia);
    ASSERT_TRUE(esperado.count("word/document.xml"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QStringList base = Tudo(school.db.get());
        const double creditos = tab->GetProfessor(1)->GetCreditos();
        const QString caminho = Caminho(QString::fromUtf8(caso.nome) + QStringLiteral(".docx"));
        recorder->errors.clear();
        {
            TrincoExportacao trinco;
            ASSERT_TRUE(CExportacaoHorarios::StartExportThread(
                tab.get(), Docentes(), caminho, CExportacaoHorarios::TipoDocentes,
                CExportacaoHorarios::FormatoWord, false, {}, nullptr));
            trinco.EsperaChegada();
            EXPECT_EQ(caso.escreve(*this), !caso.recusado);
            EXPECT_EQ(recorder->errors, caso.recusado ? QStringList{kRecusa} : QStringList());
            EXPECT_EQ(Tudo(school.db.get()), base);
            EXPECT_EQ(tab->GetProfessor(1)->GetCreditos(), creditos);
            trinco.Solta();
            tab->GetExportThread()->WaitFim();
        }
        EXPECT_EQ(Partes(caminho), esperado);
    }
    // Once the export has ended, the consolidation goes through.
    recorder->errors.clear();
    EXPECT_EQ(tab->ConsolidaEpoca(2), TabHora::OK);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tab->GetProfessor(1)->GetCreditos(), -18.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Creditos FROM Docentes WHERE Numero=1")).toDouble(), -18.0);
}

} // namespace
