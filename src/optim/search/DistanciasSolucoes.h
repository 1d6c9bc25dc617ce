#pragma once

#include <QString>

#include <memory>
#include <vector>

class CSolucaoHorario;
class TabHora;

// The distances between the timetables stored in chosen terms: each against the open term, or
// each pair of them ("entre si"). Every comparison gives five figures: Hamming, position,
// Euclidean, cost difference and hash-value difference. The list shown compares the current
// solution as it is in memory, through a copy (the current solution itself is only read, on the
// caller's thread); the file "Distancias.dat", written next to the database, compares the stored
// lessons. Terms that cannot be found or loaded, or whose timetable has another number
// of modules or composite modules, are left out.
class CDistanciasSolucoes {
public:
    struct SDistancia {
        int hamming = 0;
        int posicao = 0;
        double euclideana = 0.0;
        double custo = 0.0; // cost of the second minus cost of the first, in units
        long long hash = 0;
    };

    static const QString NomeFicheiro;

    CDistanciasSolucoes(TabHora* tabHora, std::vector<int> epocas, bool entreSi);

    // Computes the list and writes the file. Failing to create the file is logged; the list is
    // still made.
    void Calcula();
    // The list shown: a heading and one tab-separated line per term compared.
    const QString& GetTexto() const { return m_sTexto; }
    // The file's folder; the database's folder unless set.
    void SetPasta(const QString& pasta) { m_sPasta = pasta; }
    QString GetCaminhoFicheiro() const;

    // The five figures of a against b.
    static SDistancia Compara(CSolucaoHorario& a, CSolucaoHorario& b);
    // Whether b can be compared with a: the same numbers of modules and of composite modules.
    static bool Comparaveis(const CSolucaoHorario& a, const CSolucaoHorario& b);

private:
    // A copy of the current solution loaded with term numEpoca's stored lessons; null when the
    // term is missing or its lessons cannot be loaded.
    std::unique_ptr<CSolucaoHorario> CarregaEpoca(int numEpoca, bool exigeCarga) const;
    void CalculaTexto();
    void EscreveFicheiro();

    TabHora* m_pTabHora;
    std::vector<int> m_Epocas;
    bool m_bEntreSi;
    QString m_sPasta;
    QString m_sTexto;
};
