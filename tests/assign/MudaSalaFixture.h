// The assignment school with the main frame's seams the room change needs: the undo stack of
// timetable edits and one document per class; a third room "S'3" (20 places) whose quote
// shows that the room offer binds its values.
#pragma once

#include "AtribFixture.h"

#include "assign/MudaSala.h"
#include "model/AulaTurma.h"
#include "model/SalaHorario.h"

#include "model/TurmaHorario.h"
#include "store/DocumentoHorario.h"
#include "store/FrameHorario.h"
#include "store/cmd/CmdHorario.h"

#include <map>
#include <memory>
#include <vector>

class DocumentoFalso : public CDocumentoHorario {
public:
    bool modificado = false;
    bool grupoAlterado = false;
    bool IsModified() const override { return modificado; }
    void SetModifiedFlag(bool m) override { modificado = m; }
    bool IsGrupoAlterado() const override { return grupoAlterado; }
    void SetGrupoAlterado(bool a) override { grupoAlterado = a; }
    void SelecionaHoraViews(int, int) override {}
};

// The main frame's undo stack and one document per class.
class FrameFalso : public CFrameHorario {
public:
    std::vector<std::unique_ptr<CCmdHorario>> registos;
    std::map<QString, DocumentoFalso> documentos;
    void AddCmdHorario(std::unique_ptr<CCmdHorario> cmd) override { registos.push_back(std::move(cmd)); }
    void ClearCmdHorario() override { registos.clear(); }
    void UpdateHorarioViews(CDocumentoHorario*) override {}
    CDocumentoHorario* ShowHorarioTurma(TurmaHorario* turma) override {
        return &documentos[turma->GetNome()];
    }
    bool GetClassUsersList(QList<unsigned>* ids, const QString&, int) override {
        ids->clear();
        return true;
    }
    void Anula() {
        registos.back()->Undo();
        registos.pop_back();
    }
};

class MudaSalaFixture : public AtribTest {
protected:
    void SetUp() override {
        AtribTest::SetUp();
        Linha("Salas", "Sigla Tipo Capacidade", {"S'3", "N", 20});
    }
    void TearDown() override {
        if (tab)
            tab->SetFrame(nullptr);
        AtribTest::TearDown();
    }
    TabHora* AbreComFrame() {
        Abre();
        tab->SetFrame(&frame);
        return tab.get();
    }
    TurmaHorario* T(const char* sigla) const { return tab->GetTurmaHorario(QString::fromUtf8(sigla)); }
    SalaHorario* S(const char* sigla) const { return tab->GetSalaHorario(QString::fromUtf8(sigla)); }
    AulaTurma* Aula(const char* turma, int dia, int hora) const {
        const AulaList* aulas = T(turma)->GetAulas(dia, hora);
        return aulas && !aulas->empty() ? dynamic_cast<AulaTurma*>(aulas->front()) : nullptr;
    }
    QStringList Oferta(const char* turma, int dia, int hora, int n) {
        QStringList s;
        for (SalaHorario* sala :
             CMudaSala::SalasOferecidas(tab.get(), nullptr, T(turma), Aula(turma, dia, hora), dia, hora, n))
            s << sala->GetNome();
        return s;
    }
    static QString Sala(const AulaTurma* a) {
        return a && a->GetSala() ? a->GetSala()->GetNome() : QStringLiteral("-");
    }

    // The question of a change of room of POR, a member of the fixture's same-room group.
    static QStringList PerguntaGrupo() {
        return {QStringLiteral(
            "A disciplina POR pertence ao grupo: Grupo d'Artes.\nQuer continuar com o grupo ?")};
    }

    FrameFalso frame;
};
