#pragma once

#include "app/AppFixture.h"

#include "controls/Impressora.h"
#include "framework/OrvoView.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ExportaHorarios.h"
#include "panes/ListaFrame.h"
#include "store/TabHora.h"
#include "timetable/GridView.h"
#include "timetable/MapaDoc.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>

// The application's small school with more for the maps and panes: teacher 2 renamed "João
// Costa"; teacher 3 "Silva; Ana" and teacher 1 in group G1; teacher 4 without assignments;
// classes 10A1 and 10A (course CT) with ING, taught by teacher 1 (and in 10A also by teacher 3);
// both ING lessons and one of 7A's POR lessons placed; room S4 without lessons; week S2 of T1
// from 12 March 2026 besides S1; each week with its own assignments of teachers 1, 2 and 3.
class MapasTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
        Exec("UPDATE Docentes SET Nome='João Costa' WHERE Numero=2");
        Exec("UPDATE Docentes SET IDGrupo=1 WHERE Numero=1");
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas IDGrupo",
              {3, "CD", "Silva; Ana", "C", 22.0, 1});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "ZL", "Zé Livre", "C", 22.0});
        Linha("Salas", "Sigla Tipo Capacidade", {"S3", "N", 30});
        Linha("Salas", "Sigla Tipo Capacidade", {"S4", "N", 30});
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
              {"ING", "Inglês", 1, 0, "N"});
        Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
        for (const char* t : {"10A1", "10A"}) {
            Linha("Turmas", "Sigla Titulo", {t, t});
            Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, t, 10});
            Atribuicao(t, "ING", 1, {1});
        }
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, "10A", "ING", "Teo", 0, 3, 100});
        // 10A's MAT and POR by the same two teachers: their lessons in S3 read alike.
        for (const char* d : {"MAT", "POR"}) {
            Atribuicao("10A", d, 1, {1});
            Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                  {1, "10A", d, "Teo", 0, 3, 100});
            Aula("10A", d, 1, 2, "S3");
        }
        Aula("10A1", "ING", 1, 1, "S1");
        Aula("10A", "ING", 1, 1, "S1");
        Aula("7A", "POR", 2, 1, "S2");
        Epoca(5, "S2", QDate(2026, 3, 12), 1);
        for (int semana : {2, 5})
            for (const auto& [disc, docente] :
                 std::vector<std::pair<const char*, int>>{{"MAT", 2}, {"POR", 1}, {"ING", 3}}) {
                Linha("AtribuicaoDisciplinas",
                      "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
                      {semana, "7A", disc, "Teo", 0, 1, 25, 1, 0});
                Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                      {semana, "7A", disc, "Teo", 0, 1, 1});
                Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                      {semana, "7A", disc, "Teo", 0, docente, 100});
            }
    }
    void TearDown() override {
        CImpressora::SetPedido(nullptr);
        CExportaHorarios::Install(nullptr);
        CGridView::SetRelogio(nullptr);
        AppTest::TearDown();
    }
    void Aula(const char* turma, const char* disc, int dia, int hora, const char* sala) {
        Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
              {1, turma, disc, "Teo", 0, dia, hora, sala, 0});
    }

    // Runs a map's command; its document.
    CMapaDoc* AbreMapa(CMainFrame* frame, int id) {
        frame->OnCommand(id);
        QCoreApplication::processEvents();
        COrvoChildFrame* child = frame->ActiveChildFrame();
        auto* view = child ? dynamic_cast<CGridView*>(child->GetView()) : nullptr;
        return view ? view->GetMapa() : nullptr;
    }
    static QStringList Coluna(const CMapaDoc* doc, int i) { return doc->GetColumnTexts(i); }
    static QStringList Linha0(const CMapaDoc* doc, const QString& nome) {
        for (const QStringList& l : doc->GetLinhas())
            if (l.front() == nome)
                return l;
        return {};
    }
    // Printing goes to a PDF file, the pages of the range chosen as in the print dialog ("": all
    // pages); how many times the printer was asked, and the last page it offered.
    void ImprimePdf(const QString& pdf, const QString& intervalo = QString()) {
        CImpressora::SetPedido([this, pdf, intervalo](QPrinter* printer, int ultimaPagina) {
            ++pedidosImpressao;
            paginasOferecidas = ultimaPagina;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setResolution(CGridView::Dpi);
            if (!intervalo.isEmpty())
                printer->setPageRanges(QPageRanges::fromString(intervalo));
            return true;
        });
    }
    static int PaginasPdf(const QString& pdf) {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray dados = f.readAll();
        int n = 0;
        for (qsizetype i = dados.indexOf("/Type /Page"); i >= 0; i = dados.indexOf("/Type /Page", i + 1))
            n += dados.mid(i, 12) != "/Type /Pages" ? 1 : 0;
        return n;
    }
    static CListaFrame* Janela(CMainFrame* frame) {
        const QList<CListaFrame*> janelas = frame->findChildren<CListaFrame*>();
        for (CListaFrame* j : janelas)
            if (j->isVisible())
                return j;
        return nullptr;
    }

    int pedidosImpressao = 0;
    int paginasOferecidas = 0;
};
