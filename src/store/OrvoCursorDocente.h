#pragma once

#include "store/OrvoCursor.h"

#include <vector>

class CGrupoDoc;
class Professor;
class TEpoca;

// The cursor over the teachers (table "Docentes"). A new teacher takes the lowest free Numero;
// the row's Epoca_Inicio is always 0 (the first term is held in memory only) and the name is
// stored trimmed. The twins taking the group by its number serve the reader of another database.
class OrvoCursorDocente : public OrvoCursor {
public:
    explicit OrvoCursorDocente(TabHora* tabHora);

    Professor* GetActual() const;
    void Apaga() override;
    // The group by its code (none when empty). Inserts and updates answer whether they were
    // written (a refusal has been shown otherwise).
    bool Insere(const QString& codigo, const QString& nome, const QString& grau, const QString& categoria,
                double horas, TEpoca* epocaInicio, TEpoca* epocaFim, double creditos,
                const QString& codigoGrupo, const QString& email);
    bool Altera(const QString& codigo, const QString& nome, const QString& grau, const QString& categoria,
                double horas, TEpoca* epocaInicio, TEpoca* epocaFim, double creditos,
                const QString& codigoGrupo, const QString& email);
    // The group by its number (none below 1).
    bool InsereComGrupo(const QString& codigo, const QString& nome, const QString& grau,
                        const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                        double creditos, int idGrupo, const QString& email);
    bool AlteraComGrupo(const QString& codigo, const QString& nome, const QString& grau,
                        const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                        double creditos, int idGrupo, const QString& email);
    // The teacher's extra-hour service of the current term replaces the stored one, then the
    // service list of the teacher's timetable (made when the solution has none and there is a
    // service to list). False after a database error, or while an open window keeps the
    // teacher's old timetable aside (shown, nothing written).
    bool GravaServico(Professor* professor, const std::vector<int>& chaves,
                      const std::vector<double>& cargas);
    // By record number, else code (exact), else a part of the name (case counts), else category.
    bool Procura(const QString& numero, const QString& codigo, const QString& categoria, const QString& nome);

private:
    bool InsereRegisto(const QString& codigo, const QString& nome, const QString& grau,
                       const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                       double creditos, CGrupoDoc* grupo, const QString& email);
    bool AlteraRegisto(const QString& codigo, const QString& nome, const QString& grau,
                       const QString& categoria, double horas, TEpoca* epocaInicio, TEpoca* epocaFim,
                       double creditos, CGrupoDoc* grupo, const QString& email);
};
