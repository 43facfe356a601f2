// The demo web application: talks to korvane-pallox through the extension and reports every request and
// answer to its own server (/report), which prints them. The scenario comes from the query string:
//   flow       status, the certificates, a certificate file opened, two documents signed and each
//              signature verified with WebCrypto against the returned certificate
//   refused    one status request, which a page at this origin must see refused
//   close-tab  a signature asked for, then the tab closed (when the server says so) while the
//              confirmation is open
//   not-allowed  a connection the browser must refuse: the host manifest does not name this extension
//   bench      connections and status requests for the benchmark, as the server releases them
"use strict";

const DOCUMENTS = [
  { id: "doc-1", name: "contrato.pdf", text: "Contrato de prestacao de servicos entre as partes." },
  { id: "doc-2", name: "anexo.pdf", text: "Anexo I: condicoes gerais do contrato." },
];
const ANSWER_BOUND_MS = 600000;

const encoder = new TextEncoder();
let reports = Promise.resolve();
let sequence = 0;

function show(kind, text) {
  const item = document.createElement("li");
  item.className = kind;
  item.textContent = text;
  document.getElementById("log").append(item);
}

function shortened(value) {
  return JSON.stringify(value, (key, item) =>
    typeof item === "string" && item.length > 48 ? `${item.slice(0, 24)}...(${item.length} chars)` : item);
}

// Reports go out one after another, so the server prints them in the order they happened.
function report(event) {
  const body = JSON.stringify({ sequence: ++sequence, ...event });
  reports = reports.then(() => fetch("/report", { method: "POST", body }).catch(() => {}));
  return reports;
}

function finish(passed, detail) {
  const verdict = document.getElementById("verdict");
  verdict.textContent = (passed ? "passed: " : "FAILED: ") + detail;
  verdict.className = passed ? "answer" : "error";
  return report({ kind: "verdict", passed, detail });
}

// The extension's side: window messages to and from its content script.
const inbox = [];
const waiters = [];
window.addEventListener("message", (event) => {
  if (event.source !== window || event.data?.to !== "korvane-page") {
    return;
  }
  const message = event.data.message;
  const index = waiters.findIndex((waiter) => waiter.accepts(message));
  if (index >= 0) {
    waiters.splice(index, 1)[0].resolve(message);
  } else {
    inbox.push(message);
  }
});

function next(types) {
  const index = inbox.findIndex((message) => types.includes(message.type));
  if (index >= 0) {
    return Promise.resolve(inbox.splice(index, 1)[0]);
  }
  return new Promise((resolve, reject) => {
    const waiter = { accepts: (message) => types.includes(message.type), resolve };
    waiters.push(waiter);
    setTimeout(() => {
      const at = waiters.indexOf(waiter);
      if (at >= 0) {
        waiters.splice(at, 1);
        reject(new Error(`nothing came from the extension (${types.join(", ")})`));
      }
    }, ANSWER_BOUND_MS);
  });
}

function toExtension(message) {
  window.postMessage({ to: "korvane-extension", message }, window.location.origin);
}

async function extensionReady() {
  toExtension({ type: "ping" });
  await next(["extension-ready"]);
}

async function connect() {
  show("request", "connectNative(\"pt.korvane.pallox\")");
  report({ kind: "connect" });
  toExtension({ type: "connect" });
  const message = await next(["announcement", "host-gone"]);
  if (message.type === "host-gone") {
    throw new Error("the host went away: " + message.reason);
  }
  show("answer", `host announces ${shortened(message.payload)} after ${message.ms.toFixed(1)} ms`);
  report({ kind: "announcement", payload: message.payload, ms: message.ms });
  return message.payload;
}

function send(command, args) {
  show("request", `${command} ${shortened(args)}`);
  document.getElementById("verdict").textContent = `waiting for the answer to ${command}…`;
  report({ kind: "request", command, arguments: args });
  toExtension({ type: "request", command, arguments: args });
}

async function answer(command) {
  const message = await next(["answer", "host-gone"]);
  if (message.type === "host-gone") {
    throw new Error("the host went away: " + message.reason);
  }
  show(message.payload.error ? "error" : "answer", `${command}: ${shortened(message.payload)}`);
  report({ kind: "answer", command, payload: message.payload, ms: message.ms });
  return message.payload;
}

async function ask(command, args = {}) {
  send(command, args);
  return answer(command);
}

function base64(bytes) {
  return btoa(String.fromCharCode(...new Uint8Array(bytes)));
}

function bytesOf(text) {
  return Uint8Array.from(atob(text), (character) => character.charCodeAt(0));
}

function expect(condition, what) {
  if (!condition) {
    throw new Error(what);
  }
}

function expectStatus(payload, what) {
  expect(typeof payload.version === "string" && payload.protocol === "korvane-pallox/1", what);
}

async function verifySignature(certificate, signature, text) {
  const key = await crypto.subtle.importKey("spki", subjectPublicKeyInfo(bytesOf(certificate)),
    { name: "RSASSA-PKCS1-v1_5", hash: "SHA-256" }, false, ["verify"]);
  return crypto.subtle.verify("RSASSA-PKCS1-v1_5", key, bytesOf(signature), encoder.encode(text));
}

async function signDocuments(certificateId) {
  const hashes = [];
  for (const doc of DOCUMENTS) {
    hashes.push({ id: doc.id, hash: base64(await crypto.subtle.digest("SHA-256", encoder.encode(doc.text))) });
  }
  return ask("sign", {
    certificateId, hashFunction: "SHA-256", hashes, documents: DOCUMENTS.map((doc) => doc.name),
  });
}

async function flow() {
  expectStatus(await connect(), "the host's first message is its status");
  expectStatus(await ask("status", { lang: "pt" }), "status answers the version and the protocol");
  const listed = await ask("list-certificates");
  expect(Array.isArray(listed.certificates), "list-certificates answers a list");
  const opened = await ask("open-certificate-file", { lang: "pt" });
  expect(opened.certificates?.length === 1 && opened.certificates[0].source === "file",
    "the certificate file gives one certificate");
  const certificate = opened.certificates[0];
  const signed = await signDocuments(certificate.certificateId);
  expect(signed.signatureAlgorithm?.cryptoAlgorithm === "RSA" && signed.signatures?.length === DOCUMENTS.length,
    "one RSA signature per document");
  for (const [index, doc] of DOCUMENTS.entries()) {
    const entry = signed.signatures[index];
    expect(entry.id === doc.id, "the signatures come in the order of the documents");
    const valid = await verifySignature(certificate.certificate, entry.signature, doc.text);
    show(valid ? "answer" : "error", `WebCrypto: the signature of ${doc.name} ${valid ? "verifies" : "does NOT verify"}`);
    report({ kind: "verified", document: doc.name, valid });
    expect(valid, `the signature of ${doc.name} verifies`);
  }
  return "both documents signed and verified";
}

async function refused() {
  expectStatus(await connect(), "the host's first message is its status");
  const status = await ask("status");
  expect(status.error?.code === "ERR_ORIGIN_REFUSED", "a page at this origin is refused");
  return "refused: " + status.error.message;
}

async function closeTab() {
  expectStatus(await connect(), "the host's first message is its status");
  const listed = await ask("list-certificates");
  const store = listed.certificates?.find((entry) => entry.source === "store");
  expect(store, "a certificate of the user's store is listed");
  send("sign", {
    certificateId: store.certificateId, hashFunction: "SHA-256",
    hashes: [{ id: "doc-1", hash: base64(await crypto.subtle.digest("SHA-256", encoder.encode(DOCUMENTS[0].text))) }],
    documents: [DOCUMENTS[0].name],
  });
  await reports;
  const release = await fetch("/wait/close-tab");
  expect(release.ok, "the server lets the tab close");
  const early = inbox.filter((message) => message.type !== "extension-ready");
  expect(early.length === 0, "nothing came back before the tab closed: " + shortened(early));
  show("request", "closing this tab");
  await report({ kind: "closing-tab" });
  toExtension({ type: "close-tab" });
  return "closing";
}

// The benchmark: ROUNDS connections, each started when the server releases it, with STATUSES status
// requests on each, sent one after another by the extension; the figures are in the reports.
async function bench() {
  const query = new URLSearchParams(window.location.search);
  const rounds = Number(query.get("rounds") ?? "1");
  const statuses = Number(query.get("statuses") ?? "1");
  for (let round = 0; round < rounds; round++) {
    const release = await fetch(`/wait/round-${round}`);
    expect(release.ok, "the server starts the round");
    await connect();
    toExtension({ type: "chain", command: "status", arguments: {}, count: statuses });
    const message = await next(["chain", "host-gone"]);
    expect(message.type === "chain", "the host answers every status request");
    report({ kind: "chain", count: statuses, ms: message.ms });
    toExtension({ type: "disconnect" });
    await report({ kind: "round-done", round });
  }
  return `${rounds} rounds`;
}

async function notAllowed() {
  show("request", "connectNative(\"pt.korvane.pallox\")");
  report({ kind: "connect" });
  toExtension({ type: "connect" });
  const message = await next(["announcement", "host-gone"]);
  expect(message.type === "host-gone", "the browser does not start the host for this extension");
  show("error", "the browser refuses: " + message.reason);
  return "the browser refuses: " + message.reason;
}

const SCENARIOS = { flow, refused, "close-tab": closeTab, "not-allowed": notAllowed, bench };

async function main() {
  DOCUMENTS.forEach((doc) => { document.getElementById(doc.id).textContent = doc.text; });
  document.getElementById("origin").textContent = "This page: " + window.location.origin;
  const name = new URLSearchParams(window.location.search).get("scenario") ?? "flow";
  try {
    await extensionReady();
    const detail = await SCENARIOS[name]();
    if (name !== "close-tab") {
      await finish(true, detail);
    }
  } catch (failure) {
    await finish(false, failure.message);
  }
}

main();
