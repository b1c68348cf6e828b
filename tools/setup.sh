#!/usr/bin/env bash
# Installs the Debian packages both builds and their tests need; safe to run again.
set -euo pipefail

libs=(libbz2-dev libcurl4-openssl-dev libjpeg62-turbo-dev liblua5.1-0-dev libxml2-dev libssl-dev
      libgtest-dev)
tools=(cmake g++ g++-multilib clang clang-format qemu-user libclang-rt-14-dev xfsprogs)

if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); else sudo=(); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi

wanted=("${tools[@]}" "${libs[@]}")
for p in "${libs[@]}"; do wanted+=("$p:i386"); done

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in *"install ok installed"*) ;; *) missing+=("$p") ;; esac
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "korvex setup: installing ${missing[*]}"
  # sudo drops the environment; env passes the frontend through to apt-get.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
fi
