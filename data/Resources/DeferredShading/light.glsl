#version 120
// One light over the G-buffer. The variant is picked by the defines
// LIGHT_TYPE, IS_SPECULAR, IS_ATTENUATED and IS_SHADOW_CASTER.
#define LIGHT_POINT 1
#define LIGHT_SPOT 2
#define LIGHT_DIRECTIONAL 3
// Where a point light or spotlight starts to fade, as a share of its range.
#define FADE_START 0.85

uniform sampler2D gBuffer0;
uniform sampler2D gBuffer1;
uniform vec4 viewportSize;
uniform float flip;
uniform vec3 farCorner;
uniform float farClipDistance;
uniform vec4 lightColor;
#if LIGHT_TYPE == LIGHT_DIRECTIONAL
uniform vec3 lightDirection_VS;
#else
uniform vec3 lightPosition_VS;
uniform vec4 lightAttenuation;
#endif
#if LIGHT_TYPE == LIGHT_SPOT
uniform vec3 lightDirection_VS;
uniform vec4 spotlightParams;
#endif
#ifdef IS_SHADOW_CASTER
uniform sampler2D shadowMap;
uniform mat4 invView;
uniform mat4 shadowViewProj;
uniform vec3 shadowCameraPosition;
uniform float shadowFarClip;
#endif

void main()
{
    vec2 uv = gl_FragCoord.xy * viewportSize.zw;
    vec4 colourDepth = texture2D(gBuffer0, uv);
    vec4 normalSpecular = texture2D(gBuffer1, uv);
    // The depth is the distance from the camera over the far clip distance.
    vec2 ndc = uv * 2.0 - 1.0;
    vec3 ray = vec3(farCorner.xy * vec2(ndc.x, ndc.y * flip), farCorner.z);
    vec3 position = normalize(ray) * colourDepth.a * farClipDistance;
    vec3 normal = normalize(normalSpecular.rgb);

    float attenuation = 1.0;
#if LIGHT_TYPE == LIGHT_DIRECTIONAL
    vec3 toLight = normalize(-lightDirection_VS);
#else
    vec3 toLight = lightPosition_VS - position;
    float lightDistance = length(toLight);
    if (lightDistance > lightAttenuation.x)
        discard;
    toLight /= lightDistance;
#ifdef IS_ATTENUATED
    attenuation = 1.0 / (lightAttenuation.y + lightAttenuation.z * lightDistance + lightAttenuation.w * lightDistance * lightDistance);
#endif
    // The light fades out over the last 15 % of its range, so that where it
    // ends shows no edge, whatever it still gives there.
    attenuation *= 1.0 - smoothstep(FADE_START * lightAttenuation.x, lightAttenuation.x, lightDistance);
#endif
#if LIGHT_TYPE == LIGHT_SPOT
    float rho = dot(-toLight, normalize(lightDirection_VS));
    float cone = clamp((rho - spotlightParams.y) / max(spotlightParams.x - spotlightParams.y, 0.0001), 0.0, 1.0);
    attenuation *= pow(cone, max(spotlightParams.z, 0.0001));
#endif
#ifdef IS_SHADOW_CASTER
    vec4 world = invView * vec4(position, 1.0);
    vec4 shadowPosition = shadowViewProj * world;
    vec2 shadowUv = shadowPosition.xy / shadowPosition.w;
    float casterDistance = texture2D(shadowMap, shadowUv).r;
    float receiverDistance = length(world.xyz - shadowCameraPosition) / shadowFarClip;
    if (receiverDistance - 0.01 > casterDistance)
        attenuation = 0.0;
#endif

    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 colour = colourDepth.rgb * lightColor.rgb * diffuse;
#ifdef IS_SPECULAR
    // The G-buffer keeps the shininess step (a multiple of ten) above the intensity.
    float shininessStep = 10.0 * floor(normalSpecular.a / 10.0);
    float intensity = normalSpecular.a - shininessStep;
    vec3 halfway = normalize(toLight - normalize(position));
    if (diffuse > 0.0)
        colour += lightColor.rgb * intensity * pow(max(dot(normal, halfway), 0.0), shininessStep);
#endif
    gl_FragColor = vec4(colour * attenuation, 1.0);
}
