#pragma once

#include "StoreFixture.h"

#include "model/Aula.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"
#include "store/DocumentoHorario.h"
#include "store/FrameHorario.h"
#include "store/cmd/CmdAccaoHorario.h"
#include "store/cmd/CmdHorario.h"

#include <QMap>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

// Every box, notice, question and overlap choice, in order, answered from a script: questions
// take the next of `respostas` (then `resposta`), overlap choices the next of `escolhas` (then
// `escolha`).
class GuiaoMensagens : public CMessageHandler {
public:
    QStringList erros;
    QStringList avisos;
    std::vector<int> icones;
    QStringList perguntas;
    std::vector<int> botoes;
    std::vector<int> dialogos;
    QList<QStringList> listas;
    // Everything asked or shown, in order: "?" questions, "#146"/"#147" overlap choices, "!" notices.
    QStringList eventos;
    std::deque<int> respostas;
    int resposta = IDYES;
    std::deque<int> escolhas;
    int escolha = 0;
    int beeps = 0;

    void ShowError(const QString& text) override {
        erros << text;
        eventos << QStringLiteral("E ") + text;
    }
    void ShowNotice(const QString& text, int icon) override {
        avisos << text;
        icones.push_back(icon);
        eventos << QStringLiteral("! ") + text;
    }
    int Ask(const QString& text, int buttons) override {
        perguntas << text;
        botoes.push_back(buttons);
        eventos << QStringLiteral("? ") + text;
        return Proxima(respostas, resposta);
    }
    void Beep(int) override { ++beeps; }
    int ChooseOverlap(int dialog, const QStringList& lessons) override {
        dialogos.push_back(dialog);
        listas << lessons;
        eventos << QStringLiteral("#%1").arg(dialog);
        return Proxima(escolhas, escolha);
    }

private:
    static int Proxima(std::deque<int>& fila, int omissao) {
        if (fila.empty())
            return omissao;
        const int v = fila.front();
        fila.pop_front();
        return v;
    }
};

class FakeDocumento : public CDocumentoHorario {
public:
    bool modificado = false;
    bool grupoAlterado = false;
    int diaSelecionado = 0;
    int horaSelecionada = 0;

    bool IsModified() const override { return modificado; }
    void SetModifiedFlag(bool m) override { modificado = m; }
    bool IsGrupoAlterado() const override { return grupoAlterado; }
    void SetGrupoAlterado(bool a) override { grupoAlterado = a; }
    void SelecionaHoraViews(int dia, int hora) override {
        diaSelecionado = dia;
        horaSelecionada = hora;
    }
};

// The main frame as the tests see it: it keeps the records, opens one document per class and
// reports the users set per class.
class FakeFrame : public CFrameHorario {
public:
    std::vector<std::unique_ptr<CCmdHorario>> registos;
    std::map<QString, std::unique_ptr<FakeDocumento>> documentos;
    QMap<QString, QList<unsigned>> utilizadores;
    int actualizacoes = 0;
    int limpezas = 0;

    void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) override { registos.push_back(std::move(cmd)); }
    void ClearCmdHorario() override {
        registos.clear();
        ++limpezas;
    }
    void UpdateHorarioViews(CDocumentoHorario*) override { ++actualizacoes; }
    CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma) override { return Documento(turma->GetNome()); }
    bool GetClassUsersList(QList<unsigned>* ids, const QString& turma, int) override {
        *ids = utilizadores.value(turma);
        return true;
    }

    FakeDocumento* Documento(const QString& turma) {
        auto& doc = documentos[turma];
        if (!doc)
            doc = std::make_unique<FakeDocumento>();
        return doc.get();
    }
    // Undoes the last record and drops it, as "A&nular" does.
    void Anula() {
        std::unique_ptr<CCmdHorario> cmd = std::move(registos.back());
        registos.pop_back();
        cmd->Undo();
    }
    void AnulaTudo() {
        while (!registos.empty())
            Anula();
    }
    // The records of that kind, those inside a user action's record (a move) included.
    template <class T> int Conta() const { return Conta<T>(registos); }
    template <class T> static int Conta(const std::vector<std::unique_ptr<CCmdHorario>>& lista) {
        int n = 0;
        for (const auto& r : lista) {
            n += dynamic_cast<const T*>(r.get()) ? 1 : 0;
            if (const auto* accao = dynamic_cast<const CCmdAccaoHorario*>(r.get()))
                n += Conta<T>(accao->GetRegistos());
        }
        return n;
    }
};

// The store's small school (class 7A with MAT by teacher 1 and POR by teacher 2, rooms S1 and
// S2, 5 days x 6 hours) with the lesson operations' seams: the fake frame, the scripted
// messages, and every rule weight at 0 so that a test switches on only the rules it looks at.
class OperacoesFixture : public StoreFixture {
protected:
    void TearDown() override {
        if (HasFailure())
            std::cerr << "Mensagens:\n  " << msg->eventos.join(QStringLiteral("\n  ")).toStdString() << '\n';
        StoreFixture::TearDown();
    }

    // A class with POR (two lessons of 1 hour, as in 7A) by teacher 2, added before the store opens.
    void Turma(const char* sigla) {
        Linha("Turmas", "Sigla Titulo", {sigla, sigla});
        Atribuicao(QString::fromUtf8(sigla), QStringLiteral("POR"), {1, 1});
        Lecciona(sigla, "POR", 2);
    }
    void Turma7B() { Turma("7B"); }
    void Docente(int numero, const char* codigo, const char* nome) {
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {numero, codigo, nome, "C", 22.0});
    }
    void Lecciona(const char* turma, const char* disc, int docente) {
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {1, turma, disc, "Teo", 0, docente, 100});
    }
    void Grupo(const char* nome, const std::vector<std::pair<const char*, const char*>>& membros,
               bool mesmaSala = false) {
        for (const auto& [turma, disc] : membros)
            Linha("AgrupamentoDisciplinas",
                  "NumEpoca NomeGrupo Turma Disciplina TipoAula NumDivisao MesmaSala",
                  {1, nome, turma, disc, "Teo", 0, mesmaSala ? 1 : 0});
    }

    void AbreStore() {
        tab = Abre();
        tab->SetFrame(&frame);
        ParamOptimizacao& p = tab->GetParametros();
        for (int i = 0; i < ParamOptimizacao::NumCriterios; ++i)
            p.SetPeso(i, 0);
    }
    void Peso(int peso, int valor = 10) { tab->GetParametros().SetPeso(peso, valor); }
    // Every rule binding, each limit at 1 (the teachers' shortest run at 2), a lesson without a
    // room asked about.
    void TodasAsRegrasObrigatorias() {
        for (int i = 0; i < ParamOptimizacao::NumCriterios; ++i)
            Peso(i, 10);
        Peso(ParamOptimizacao::PesoTurmaAulasSemSala, 1);
        ParamOptimizacao& p = tab->GetParametros();
        p.NumTurmaMaxHorasDia = p.NumTurmaMaxHorasSeguidas = p.NumDocMaxHorasDia = p.NumDocMaxHorasSeguidas =
            1;
        p.NumDocMinHorasSeguidas = 2;
    }

    TurmaHorario* T(const char* sigla) const { return tab->GetTurmaHorario(QString::fromUtf8(sigla)); }
    DiscAtrib* D(const char* turma, const char* disc) const {
        return T(turma)->FindDiscNum(QString::fromUtf8(disc), LessonType(1), 0);
    }
    ProfessorHorario* P(int numero) const { return tab->GetProfessorHorario(numero); }
    SalaHorario* S(const char* sigla) const { return tab->GetSalaHorario(QString::fromUtf8(sigla)); }
    // Places lessons without checks or records.
    void Coloca(const char* turma, const char* disc, int dia, int hora, int n = 1,
                const char* sala = nullptr) {
        tab->PreencheHoras(T(turma), D(turma, disc), sala ? S(sala) : nullptr, dia, hora, n);
    }
    // The siglas of the subjects in a class cell, most recent first; "" when empty.
    QString Celula(const char* turma, int dia, int hora) const {
        const AulaList* aulas = T(turma)->GetAulas(dia, hora);
        QStringList siglas;
        if (aulas) {
            for (const ::Aula* a : *aulas)
                siglas << a->GetDiscAtrib()->GetSiglaDisciplina();
        }
        return siglas.join(QLatin1Char(','));
    }
    // The room of the first class lesson of the cell; "" without one.
    QString SalaDaCelula(const char* turma, int dia, int hora) const {
        const AulaList* aulas = T(turma)->GetAulas(dia, hora);
        if (!aulas || aulas->empty())
            return QString();
        const SalaHorario* sala = static_cast<const AulaTurma*>(aulas->front())->GetSala();
        return sala ? sala->GetNome() : QString();
    }
    // The hours of one day that hold lessons in a timetable.
    static std::vector<int> Ocupadas(const TemHorario* horario, int dia) {
        std::vector<int> horas;
        for (int h = 1; h <= horario->GetNumHoras(); ++h) {
            if (horario->IsOcupada(dia, h))
                horas.push_back(h);
        }
        return horas;
    }

    std::shared_ptr<GuiaoMensagens> msg = std::make_shared<GuiaoMensagens>();
    FakeFrame frame;
    std::unique_ptr<TabHora> tab;

private:
    struct Instala {
        explicit Instala(std::shared_ptr<CMessageHandler> h)
            : anterior(CMessageHandler::Install(std::move(h))) {}
        ~Instala() { CMessageHandler::Install(anterior); }
        std::shared_ptr<CMessageHandler> anterior;
    } m_instala{msg};
};
