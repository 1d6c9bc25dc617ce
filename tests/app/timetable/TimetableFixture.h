#pragma once

#include "app/AppFixture.h"

#include "DemoSchool.h"

#include "app/MainFrame.h"
#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/Hora.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ParamOptimizacao.h"
#include "store/TabHora.h"
#include "store/cmd/CmdAccaoHorario.h"
#include "support/BytesDaBase.h"
#include "timetable/FieldHora.h"
#include "timetable/HorarioDoc.h"
#include "timetable/OrvoHoraFrame.h"
#include "timetable/OvWndHor.h"

#include <QMouseEvent>

#include <deque>
#include <functional>

// Every box and question in order, answered from a script (then `resposta`), with its buttons.
class GuiaoCaixas : public CMessageHandler {
public:
    QStringList erros;
    QStringList perguntas;
    QStringList titulos;
    std::vector<int> botoes;
    std::deque<int> respostas;
    int resposta = IDYES;
    // The answer of the overlap dialog ("Sobreposição") and the dialogs asked.
    int sobreposicao = 0;
    std::vector<int> sobreposicoes;

    void ShowError(const QString& text) override { erros << text; }
    void ShowBox(const QString& text, const QString&, int) override { erros << text; }
    void ShowNotice(const QString& text, int) override { erros << text; }
    int Ask(const QString& text, int buttons) override { return AskBox(text, QString(), buttons, 0); }
    int AskBox(const QString& text, const QString& caption, int buttons, int) override {
        perguntas << text;
        titulos << caption;
        botoes.push_back(buttons);
        if (respostas.empty())
            return resposta;
        const int r = respostas.front();
        respostas.pop_front();
        return r;
    }
    void Beep(int) override {}
    int ChooseOverlap(int dialog, const QStringList&) override {
        sobreposicoes.push_back(dialog);
        return sobreposicao;
    }
};

// The application on the tests' school (5 days x 6 hours, 7A with MAT by teacher 1 in lessons of
// 2, 2 and 1 hours and POR by teacher 2 in two of 1 hour), every rule weight at 0.
class TimetableTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_Anterior = CMessageHandler::Install(guiao);
    }
    void TearDown() override {
        if (HasFailure())
            std::cerr << "Caixas: " << guiao->erros.join(QStringLiteral(" | ")).toStdString()
                      << "\nPerguntas: " << guiao->perguntas.join(QStringLiteral(" | ")).toStdString()
                      << '\n';
        guiao->resposta = IDNO;
        if (frame)
            frame->ClearCmdHorario();
        frame = nullptr;
        AppTest::TearDown();
        CMessageHandler::Install(m_Anterior);
    }

    // 7A's lessons stored: MAT at day 1 hours 1 and 2 and at day 3 hour 1, POR at day 2 hour 1.
    void GuardaAulas7A() {
        const char* colunas = "NumEpoca Turma Dia Hora Disciplina TipoAula NumTurno Fixa Sala";
        Linha("Aulas", colunas, {1, "7A", 1, 1, "MAT", "Teo", 0, 0, "S1"});
        Linha("Aulas", colunas, {1, "7A", 1, 2, "MAT", "Teo", 0, 0, "S1"});
        Linha("Aulas", colunas, {1, "7A", 3, 1, "MAT", "Teo", 0, 0, "S1"});
        Linha("Aulas", colunas, {1, "7A", 2, 1, "POR", "Teo", 0, 0, "S2"});
    }

    CMainFrame* Arranca() {
        frame = Inicia();
        if (frame) {
            for (int i = 0; i < ParamOptimizacao::NumCriterios; ++i)
                frame->GetTabHora()->GetParametros().SetPeso(i, 0);
            frame->show();
        }
        return frame;
    }
    // The application on the small demo school, its lessons placed; `prepara` runs on the file
    // before the program opens it.
    CMainFrame* ArrancaEscolaDemo(const std::function<void(CADODatabase&)>& prepara = nullptr) {
        db.reset();
        QFile::remove(path);
        QString erro;
        if (!CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, true, &erro)) {
            ADD_FAILURE() << erro.toStdString();
            return nullptr;
        }
        if (prepara) {
            CADODatabase base;
            base.Open(path);
            prepara(base);
        }
        return Arranca();
    }
    TabHora* Tab() const { return frame->GetTabHora(); }
    // The database file and its log as they are on disk.
    QByteArray Ficheiros() const { return BytesDaBase(path); }
    TurmaHorario* T(const char* s) const { return Tab()->GetTurmaHorario(QString::fromLatin1(s)); }
    ProfessorHorario* P(int n) const { return Tab()->GetProfessorHorario(n); }
    SalaHorario* S(const char* s) const { return Tab()->GetSalaHorario(QString::fromLatin1(s)); }
    DiscAtrib* D(const char* turma, const char* disc) const {
        return T(turma)->FindDiscNum(QString::fromLatin1(disc), LessonType(1), 0);
    }
    void Coloca(const char* turma, const char* disc, int dia, int hora, int n = 1,
                const char* sala = nullptr) {
        Tab()->PreencheHoras(T(turma), D(turma, disc), sala ? S(sala) : nullptr, dia, hora, n);
    }

    // The week grid of the timetable's window, opening it.
    template <class View = COvWndHor> View* Janela(CHorarioDoc* doc) {
        if (!doc)
            return nullptr;
        QCoreApplication::processEvents();
        return qobject_cast<View*>(doc->GetPrimeiraView());
    }
    CHorarioDoc* AbreTurma(const char* s) {
        return qobject_cast<CHorarioDoc*>(frame->ShowHorarioTurma(T(s), true));
    }
    CHorarioDoc* AbreDocente(int n) {
        return frame->AbreHorario(2, P(n), QStringLiteral("Docente: ") + P(n)->GetNome());
    }
    CHorarioDoc* AbreSala(const char* s) {
        return frame->AbreHorario(3, S(s), QStringLiteral("Sala: ") + QString::fromLatin1(s));
    }
    CHorarioDoc* AbreDisciplina(const char* turma, const char* disc) {
        return frame->AbreHorario(4, D(turma, disc),
                                  QStringLiteral("Disciplina: ") + D(turma, disc)->GetDescricao());
    }

    // The centre of cell (day, row) of a view not scrolled.
    static QPoint Centro(int dia, int linha) {
        return {COvWndHor::XPrimeiroDia + dia * COvWndHor::PassoDia + COvWndHor::LarguraCelula / 2,
                COvWndHor::YPrimeiraLinha + linha * COvWndHor::PassoHora + COvWndHor::AlturaCelula / 2};
    }
    static void Rato(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButtons botoes,
                     Qt::MouseButton botao = Qt::NoButton) {
        QMouseEvent ev(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    static void Prime(QWidget* w, QPoint p) {
        Rato(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    }
    static void Move(QWidget* w, QPoint p) { Rato(w, QEvent::MouseMove, p, Qt::LeftButton); }
    static void Larga(QWidget* w, QPoint p) {
        Rato(w, QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
    }
    // A press on a, moves over each point and a release on the last.
    static void Arrasta(QWidget* w, QPoint a, const std::vector<QPoint>& pontos) {
        Prime(w, a);
        for (QPoint p : pontos)
            Move(w, p);
        Larga(w, pontos.empty() ? a : pontos.back());
    }
    // The left border of cell (day, row), where a drag takes the selection along.
    static QPoint Borda(int dia, int linha) {
        return {COvWndHor::XPrimeiroDia + dia * COvWndHor::PassoDia + 1, Centro(dia, linha).y()};
    }
    // Drags the selection by its border at (day, row) to the row, one step per move.
    static void ArrastaBloco(COvWndHor* view, int dia, int linha, int destino) {
        ASSERT_TRUE(view->IsOnSelectionBorder(Borda(dia, linha)));
        Arrasta(view, Borda(dia, linha), std::vector<QPoint>(6, Centro(dia, destino)));
    }
    static void Seleciona(COvWndHor* view, int dia, int de, int ate) {
        view->SelectCell(dia, de);
        for (int r = de + 1; r <= ate; ++r)
            view->ExtendSelection(dia, r);
    }
    static void CtrlZ(COvWndHor* view) {
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // One value read from the application's own connection.
    int Numero(const char* sql) const {
        CADORecordset rs(Tab()->GetDatabase());
        rs.Open(QString::fromUtf8(sql), QVariantList());
        QVariant v;
        if (!rs.IsBof())
            rs.GetFieldValueByIndex(0, v);
        return v.toInt();
    }
    // The records on the undo stack in order, those of a user action's record one by one.
    std::vector<const CCmdHorario*> Registos() const {
        std::vector<const CCmdHorario*> registos;
        const std::function<void(const CCmdHorario*)> junta = [&](const CCmdHorario* r) {
            if (const auto* accao = dynamic_cast<const CCmdAccaoHorario*>(r))
                for (const auto& dentro : accao->GetRegistos())
                    junta(dentro.get());
            else
                registos.push_back(r);
        };
        for (const auto& r : frame->GetCmdHorario())
            junta(r.get());
        return registos;
    }
    static QColor Pixel(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }
    static int Count(const TemHorario* h, int dia, int hora) {
        const AulaList* aulas = h->GetAulas(dia, hora);
        return aulas ? static_cast<int>(aulas->size()) : 0;
    }

    std::shared_ptr<GuiaoCaixas> guiao = std::make_shared<GuiaoCaixas>();
    CMainFrame* frame = nullptr;

private:
    std::shared_ptr<CMessageHandler> m_Anterior;
};
