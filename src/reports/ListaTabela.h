#pragma once

#include "reports/ReportTable.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

class TabHora;
class TEpoca;

// What a record form's range dialog hands to its table list; an empty text does not filter.
struct SFiltrosLista {
    // The sigla (or code) filter and the first and last positions of the table's array.
    QString sigla;
    QString primeira;
    QString ultima;
    // The further filters of some forms: a date (terms), a term's sigla, a course's sigla
    // (classes), a name, a category's sigla and a group's code (teachers), a room type's sigla.
    QString data;
    QString epoca;
    QString curso;
    QString nome;
    QString categoria;
    QString grupo;
    QString tipoSala;
};

// What the nine table lists share: a running number "Registo" in column 0 that stays 1, 2, 3 ...
// whatever the sort, every column printed, the range of positions and the term filter.
class ListaTabela {
public:
    // A list titled `titulo`, whose pages read "Tabela - <tabela>".
    static ReportTable Nova(TabHora* tab, const QString& titulo, const QString& tabela,
                            const QString& nomeExportacao, std::initializer_list<const char*> colunas,
                            std::initializer_list<int> tipos = {});
    // The positions first..last of an array of n records (first 0 and last n - 1 by default,
    // both kept within the array); false when none is left.
    static bool Intervalo(const SFiltrosLista& filtros, int n, int& primeira, int& ultima);
    // The term a term filter names: false when the filter names no term (the list stays empty);
    // null when there is no filter.
    static bool EpocaFiltro(TabHora* tab, const QString& sigla, const TEpoca*& epoca);
    // Whether a filter text keeps a value (an empty filter keeps everything).
    static bool Passa(const QString& filtro, const QString& valor) {
        return filtro.isEmpty() || filtro == valor;
    }
    // Calls fn on each record of the range of the array, in order.
    template <class T, class F>
    static void Percorre(const std::vector<std::unique_ptr<T>>& lista, const SFiltrosLista& filtros, F&& fn) {
        int primeira = 0;
        int ultima = 0;
        if (!Intervalo(filtros, static_cast<int>(lista.size()), primeira, ultima))
            return;
        for (int i = primeira; i <= ultima; ++i) {
            if (const T* registo = lista[static_cast<size_t>(i)].get())
                fn(*registo);
        }
    }
    // A line: the running number, then the cells.
    static void Linha(ReportTable& tabela, const QStringList& celulas);
};
