#!/usr/bin/env python3
"""Summaries of bench_escola's JSON lines for scripts/bench.

  resumo_bench.py taxa FICHEIRO...   median evaluation rate of the annealing per school, per
                                     processor second and per elapsed second
  resumo_bench.py tabela FICHEIRO    the real-school table: per school, database and setting the
                                     median and range over the seeds of the units left, the cost
                                     and the seconds, and the most hard violations of a run

Each line of a file is one run; scripts/bench adds the keys "configuracao" and "base".
"""
import json
import statistics
import sys


def linhas(caminhos):
    for caminho in caminhos:
        with open(caminho, encoding="utf-8") as f:
            for linha in f:
                linha = linha.strip()
                if linha.startswith("{"):
                    yield json.loads(linha)


def faixa(valores, formato):
    m = statistics.median(valores)
    return f"{formato.format(m)} [{formato.format(min(valores))}..{formato.format(max(valores))}]"


def taxa(caminhos):
    grupos = {}
    for r in linhas(caminhos):
        grupos.setdefault(r["escola"], []).append(r)
    for escola, rs in grupos.items():
        taxas = [r["incrementais_por_segundo"] for r in rs]
        parede = [r["avaliacoes_incrementais"] / r["segundos"] for r in rs if r["segundos"] > 0]
        print(f"{escola:28s} annealing: {statistics.median(taxas):10.0f} incremental evaluations per processor s "
              f"(median of {len(rs)} seeds; range {min(taxas):.0f}..{max(taxas):.0f})")
        if parede:
            print(f"{'':28s}            {statistics.median(parede):10.0f} per elapsed s "
                  f"(range {min(parede):.0f}..{max(parede):.0f})")


def tabela(caminhos):
    grupos = {}
    ordem = []
    for r in linhas(caminhos):
        escola = r["escola"].removesuffix(".mdb").removesuffix(".feas")
        chave = (escola, r["base"], r["configuracao"])
        if chave not in grupos:
            ordem.append(chave)
        grupos.setdefault(chave, []).append(r)
    print(f"{'school':20s} {'db':8s} {'setting':36s} {'units left':16s} {'cost':24s} "
          f"{'seconds':20s} {'hard':4s}")
    for chave in ordem:
        rs = grupos[chave]
        escola, base, configuracao = chave
        print(f"{escola:20s} {base:8s} {configuracao:36s} "
              f"{faixa([r['por_colocar'] for r in rs], '{:.0f}'):16s} "
              f"{faixa([r['custo'] for r in rs], '{:.1f}'):24s} "
              f"{faixa([r['segundos'] for r in rs], '{:.2f}'):20s} "
              f"{max(r['violacoes'] for r in rs):4d}")


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("taxa", "tabela"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    (taxa if sys.argv[1] == "taxa" else tabela)(sys.argv[2:])
