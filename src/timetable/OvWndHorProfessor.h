#pragma once

#include "timetable/OvWndHor.h"

class ProfessorHorario;

// The week grid of a teacher: the lessons placed from the class windows, the support lessons of
// the extra-hour kind chosen in the pane, the marks and the teacher's note.
class COvWndHorProfessor : public COvWndHor {
    Q_OBJECT
public:
    explicit COvWndHorProfessor(QWidget* parent = nullptr);
    ~COvWndHorProfessor() override;

    ProfessorHorario* GetProfessorHorario() const;
    void InsertAulas() override;
    // "&Observações".
    void EditaObservacoes();

    std::optional<bool> IsCommandEnabled(int id) const override;

protected:
    bool Comando(int id) override;
    TFieldHora* CriaCelula(int x, int y, int dia, int hora, int linha) override;
    void PreparaGrelhas() override;
    void LigaCelula(TFieldHora* celula) override;
    QString TextoLegenda() const override;
    bool GravaHorario() override;
    void GuardaCopiasExtra() override;
    QString TextoModificado() const override { return QStringLiteral(" foi modificado.\nQuer gravar ?"); }
    bool ApagaCelula(int dia, int hora) override;
    void AbreRelacionados(CFramePrincipal* mf, const Aula* aula) override;

private:
    GrelhaSemanal* m_pApoio = nullptr;
    GrelhaSemanal* m_pCopiaApoio = nullptr;
};
