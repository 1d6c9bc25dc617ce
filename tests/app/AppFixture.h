#pragma once

#include "support/Dialogos.h"
#include "support/FakeCoordServer.h"
#include "support/QtPrintTo.h"
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "app/MainFrame.h"
#include "app/Orvo32App.h"
#include "controls/FMEdit.h"
#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"
#include "framework/CommandTable.h"
#include "framework/DocTemplate.h"
#include "framework/OrvoChildFrame.h"
#include "framework/OrvoDoc.h"
#include "model/LessonType.h"
#include "model/TurmaHorario.h"
#include "optimui/OptimizaDoc.h"
#include "platform/OrvoSettings.h"
#include "store/TabHora.h"
#include "termsetup/DlgEpocaEx.h"
#include "termsetup/DlgGravaComoEp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A data folder (OrvoDir) with a small school in "Orvo.mdb": term T1 (number 1, from 5 January
// 2026, the open one) with its week S1 (number 2, from 5 March 2026), term T2 (number 3, from
// 13 April 2026), 5 days x 6 hours, class 7A with MAT and POR, teachers 1 and 2, rooms S1, S2.
// Settings live in the folder too. Tests change rows, then start the application on it.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        COrvoSettings::SetConfigRoot(dir.filePath(QStringLiteral("settings")));
        pastaDados = dir.filePath(QStringLiteral("dados"));
        QDir().mkpath(pastaDados);
        COrvoSettings::SetSystemValue(QStringLiteral("OrvoDir"), pastaDados + QStringLiteral("//"));
        path = QDir(pastaDados).filePath(QStringLiteral("Orvo.mdb"));
        CDatabaseSchema::CreateDatabaseFile(path);
        db = std::make_unique<CADODatabase>();
        db->Open(path);
        Epoca(1, "T1", QDate(2026, 1, 5), 0);
        Epoca(2, "S1", QDate(2026, 3, 5), 1);
        Epoca(3, "T2", QDate(2026, 4, 13), 0);
        for (int d = 1; d <= 5; ++d)
            Linha("Dias", "NumEpoca NumDia NomeDia", {1, d, QStringLiteral("D%1").arg(d)});
        for (int h = 1; h <= 6; ++h)
            Linha("Horas", "NumEpoca Hora Nomehora TipoHora", {1, h, QStringLiteral("H%1").arg(h), 1});
        Exec("UPDATE Definicoes SET EpocaInicio=?", {1});
        Linha("TiposSala", "Sigla Descricao", {"N", "Normal"});
        Linha("Salas", "Sigla Tipo Capacidade", {"S1", "N", 30});
        Linha("Salas", "Sigla Tipo Capacidade", {"S2", "N", 30});
        Linha("Categorias", "Sigla Descricao Max_Horas_Dia Numero_Max_Horas", {"C", "Categoria", 8.0, 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {1, "AS", "Ana Silva", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {2, "BC", "Bruno Costa", "C", 22.0});
        for (const char* d : {"MAT", "POR"})
            Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica",
                  {d, d, 1, 0, "N"});
        Linha("Turmas", "Sigla Titulo", {"7A", "Sétimo A"});
        Atribuicao("7A", "MAT", 1, {2, 2, 1});
        Atribuicao("7A", "POR", 2, {1, 1});
    }

    void TearDown() override {
        // A box still open fails the test while its window is there to tell it.
        VigiaCaixas::Instancia().Termina();
        app.reset();
        if (HasFailure())
            std::cerr << "Caixas:\n  " << recorder->errors.join(QStringLiteral("\n  ")).toStdString() << '\n';
    }

    void Exec(const char* sql, const QVariantList& values = QVariantList()) {
        db->Execute(QString::fromUtf8(sql), values);
    }
    void Linha(const char* table, const char* columns, const QVariantList& values) {
        QStringList cols = QString::fromLatin1(columns).split(QLatin1Char(' '));
        for (QString& c : cols)
            c = QLatin1Char('[') + c + QLatin1Char(']');
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db->Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
    void Epoca(int num, const char* sigla, const QDate& inicio, int pai) {
        const int dia = static_cast<int>(QDate(1899, 12, 30).daysTo(inicio));
        Linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras "
              "IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco Duracao_Almoco",
              {num, sigla, dia, 5, 6, 1.0, 1, 1, 1, 0, 1, pai, 0, 0, 0});
    }
    void Atribuicao(const char* turma, const char* disc, int docente, const std::vector<int>& duracoes) {
        int horas = 0;
        for (int d : duracoes)
            horas += d;
        Linha("AtribuicaoDisciplinas",
              "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax AlunosDivisao NumAulas Opcao",
              {1, turma, disc, "Teo", 0, horas, 25, static_cast<int>(duracoes.size()), 0});
        for (size_t i = 0; i < duracoes.size(); ++i)
            Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                  {1, turma, disc, "Teo", 0, static_cast<int>(i + 1), duracoes[i]});
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, disc, "Teo", 0, docente, 100});
    }
    // A meeting configuration "1º Período" of one day, 12/06/2099, at 14:00 and 15:30.
    void ConfiguraReunioes() {
        Linha("ReuniaoDias", "NumEpoca IDPai IDDia Nome Descricao Duracao Valor",
              {1, 0, 1, "1º Período", "Avaliação", 45, 0.0});
        Linha("ReuniaoDias", "NumEpoca IDPai IDDia Nome Descricao Duracao Valor",
              {1, 1, 2, "12/06/2099", "Avaliação", 45, 73386.0});
        Linha("ReuniaoHoras", "NumEpoca IDDia IDHora Hora", {1, 2, 1, 14 * 60});
        Linha("ReuniaoHoras", "NumEpoca IDDia IDHora Hora", {1, 2, 2, 15 * 60 + 30});
    }
    QVariant Scalar(const char* sql, const QVariantList& params = QVariantList()) const {
        CADORecordset rs(db.get());
        rs.Open(QString::fromUtf8(sql), params);
        QVariant v;
        if (!rs.IsBof())
            rs.GetFieldValueByIndex(0, v);
        return v;
    }

    // Networked work against the fake coordination server, with a short exchange time-out.
    void EmRede() {
        COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), true);
        COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), 400);
        EscreveConfiguracaoRede(server.Port());
    }
    void EscreveConfiguracaoRede(int port) {
        const QString file = QDir(pastaDados).filePath(QStringLiteral("vkrpnet"));
        QFile::remove(file);
        sqlite3* con = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &con), SQLITE_OK);
        const std::string sql = "CREATE TABLE Sistema (IPAddress TEXT, IPPort INTEGER);"
                                "INSERT INTO Sistema VALUES ('127.0.0.1', " +
                                std::to_string(port) + ");";
        ASSERT_EQ(sqlite3_exec(con, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(con);
    }
    // The tags of the requests the server received, in order.
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (const std::string& r : server.Requests())
            tags.push_back(FakeCoordServer::TagOf(r));
        return tags;
    }
    size_t Conta(const std::string& pedido) const {
        size_t n = 0;
        for (const std::string& r : server.Requests())
            n += r == pedido ? 1 : 0;
        return n;
    }

    // Starts the application on the school's database; the frame when it started.
    CMainFrame* Inicia() {
        db.reset();
        app = std::make_unique<COrvo32App>();
        if (!app->InitInstance(path))
            return nullptr;
        CMainFrame* frame = app->GetMainFrame();
        frame->resize(1100, 700);
        QCoreApplication::processEvents();
        return frame;
    }

    // Opens the class's timetable window and changes it in memory only (POR on day 2, hour 3),
    // marked as modified: an edit that a command closing the windows must not lose.
    COrvoDoc* AbreTurmaModificada(CMainFrame* frame, const QString& sigla) {
        TabHora* tab = frame->GetTabHora();
        TurmaHorario* turma = tab->GetTurmaHorario(sigla);
        COrvoDoc* doc = frame->ShowHorarioTurma(turma, true);
        if (!doc)
            return nullptr;
        QCoreApplication::processEvents();
        tab->PreencheHoras(turma, turma->FindDiscNum(QStringLiteral("POR"), LessonType(1), 0), nullptr, 2, 3,
                           1);
        doc->SetModifiedFlag(true);
        return doc;
    }

public:
    // Waits for the end of a run window's run (an optimisation of the small school ends in well
    // under a second; a sanitized build may take many), then shows its whole log now, as the
    // window's timer does within a tenth of a second: the run wrote its last line before it ended.
    static bool EsperaFimExecucao(COptimizaDoc* doc) {
        if (!doc || !EsperaQue([doc] { return !doc->IsRunning(); }, 2 * LimiteEspera))
            return false;
        doc->Flush();
        return true;
    }

protected:
    // The commands of a popup's items, in order; 0 for a separator, -1 for a submenu.
    static std::vector<int> Itens(QMenu* popup) {
        std::vector<int> ids;
        for (QAction* a : popup->actions())
            ids.push_back(a->isSeparator() ? 0 : a->menu() ? -1 : CCommandRegistry::IdOf(a));
        return ids;
    }
    // Opens a popup as the menu bar does (its content is set again), returns its items.
    static std::vector<int> Abre(QMenu* popup) {
        emit popup->aboutToShow();
        return Itens(popup);
    }
    // Shows a popup, saves its picture and hides it.
    static void FotoMenu(QMenu* popup, const QString& nome) {
        popup->popup(QPoint(10, 10));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popup, static_cast<int>(LimiteEspera.count())));
        SaveScreen(popup, nome);
        popup->hide();
    }
    static bool Activo(CMainFrame* frame, int id) { return frame->GetRegistry()->Action(id)->isEnabled(); }
    // "Gra&var como..." with the name and the date typed and OK pressed.
    static void GravaComo(CMainFrame* frame, const QString& nome, const QString& data) {
        NoDialogo<TDlgGravaComoEp>([nome, data](TDlgGravaComoEp* dlg) {
            dlg->GetNome()->setEditText(nome);
            dlg->GetData()->setText(data);
            dlg->OnOK();
        });
        frame->OnCommand(ID_EPOCA_GRAVARCOMO);
        QCoreApplication::processEvents();
    }

    // "&Abrir..." of "Época" with the term of that name chosen and OK pressed.
    static void AbreEpocaPeloDialogo(CMainFrame* frame, const QString& sigla) {
        NoDialogo<CDlgEpocaEx>([sigla](CDlgEpocaEx* dlg) {
            const QList<QTreeWidgetItem*> termo =
                dlg->GetArvore()->findItems(sigla, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(termo.size(), 1);
            dlg->GetArvore()->setCurrentItem(termo.front());
            dlg->accept();
        });
        frame->OnCommand(ID_EPOCA_ABRIR);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    ScopedMessageRecorder recorder;
    FakeCoordServer server;
    QString pastaDados;
    QString path;
    std::unique_ptr<CADODatabase> db;
    std::unique_ptr<COrvo32App> app;
};
